#pragma once
// The creature held in a cage. Once the cage is shot open the hero's body can reach it: it
// gives one life (never above three), switches its collider off, plays "isFunny" and stays in
// the scene playing that animation.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Animator;
class AudioClip;
class Collider;
}  // namespace eng

class ItemsConfineInCage : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<ItemsConfineInCage>& t);

    /// Finds its own collider and animator.
    void Awake() override;
    /// A body on the Player layer frees the creature.
    void OnTriggerEnter(eng::Collider* other) override;

private:
    float volumeFunny = 1;
    const eng::AudioClip* acFunny = nullptr;  // optional
    eng::Ref<eng::Collider> collision;
    eng::Ref<eng::Animator> animator;
};
