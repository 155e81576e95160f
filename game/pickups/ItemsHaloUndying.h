#pragma once
// The undying halo. Collected by the hero's body, it makes the player undying (the player hub
// lets the Player layer pass through enemies, bosses and traps) for timeUndying seconds and
// follows the hero meanwhile, counting down every physics step. When the time has gone below 0
// it asks the hub to stop the undying (the hub goes on if a later halo restarted its own
// countdown), plays "isBroken" and is hidden by that animation (HidedItems).
//
// Two halos that meet (a halo bought in the shop while one is active): the one holding less
// time takes the other's time added to its own, restarts the undying with the sum and
// deactivates the other; with equal times neither takes the other.
//
// A halo that follows the hero must meet other halos, which rest where they are, so its
// template gives it a kinematic body (two bodiless colliders never meet).
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Animator;
class AudioClip;
class Collider;
}  // namespace eng

class ItemsHaloUndying : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<ItemsHaloUndying>& t);

    /// Finds its own animator.
    void Awake() override;
    /// Collection by the hero's body, or the meeting with another halo.
    void OnTriggerEnter(eng::Collider* other) override;
    /// While in effect: the countdown, the end of the undying and following the hero.
    void FixedUpdate() override;
    /// Clip event at the end of the "isBroken" animation: deactivates the halo.
    void HidedItems();

    /// Seconds of undying still to come; counts down once collected.
    float timeUndying = 5;

    bool IsEffect() const { return isEffect; }
    bool IsOnceStopUndying() const { return isOnceStopUndying; }

private:
    float volumeAcItemsEat = 1;
    const eng::AudioClip* acItemsEat = nullptr;
    bool isEffect = false;
    bool isOnceStopUndying = false;
    eng::Ref<eng::Animator> animator;
};
