#pragma once
// A missile that flies left while the camera sees it (it parks again whenever it leaves the
// view) and explodes on the player: collider off, a life lost, "isExplosion" set and the
// explosion sound played; the explosion clip ends by calling HideBullet. Its object needs a
// renderer, which is what the camera sees.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Animator;
class AudioClip;
}  // namespace eng

class TrapBulletMoveLeft : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<TrapBulletMoveLeft>& t);

    /// Finds its own animator.
    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    /// While on screen: left by speedMove x step length along its own axes.
    void FixedUpdate() override;
    void OnTriggerEnter(eng::Collider* other) override;

    /// Called by the explosion clip at its end: the missile is gone.
    void HideBullet();

    bool IsMove() const { return isMove; }

private:
    float speedMove = 0;
    float volumeExplosion = 1;
    const eng::AudioClip* acExplosion = nullptr;
    bool isMove = false;
    eng::Ref<eng::Animator> animator;
};
