#pragma once
// A bomb that goes off once, at the player's first entry into its trigger area: the collider
// is switched off at once (so it never reacts again, not even during its explosion), the player
// loses a life, the explosion sound plays and the animator's "isExplosion" starts the explosion,
// whose clip ends by calling HideBomb.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Animator;
class AudioClip;
class Collider;
}  // namespace eng

class TrapBomb : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<TrapBomb>& t);

    /// Finds its own animator and collider.
    void Awake() override;
    void OnTriggerEnter(eng::Collider* other) override;

    /// Called by the explosion clip at its end: the bomb is gone.
    void HideBomb();

    /// False once it has gone off.
    bool Armed() const;

private:
    float volumeBombExplosion = 0;
    const eng::AudioClip* acBombExplosion = nullptr;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Collider> collision;
};
