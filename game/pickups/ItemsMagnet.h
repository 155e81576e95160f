#pragma once
// The coin magnet. Collected by the hero's body, its circular trigger area grows to rangeMagnet
// and for timeMagnet seconds it follows the hero, pulling every coin inside the area straight
// towards itself at 5 units per second, until the hero's body collects them. A magnet that
// finds another one in its area takes the other's time and deactivates it. The player's own
// state is not touched.
//
// It moves by its transform and must meet coins and magnets that rest, so its template gives
// it a kinematic body (two bodiless colliders never meet).
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class AudioClip;
class CircleCollider;
class Collider;
}  // namespace eng

class ItemsMagnet : public eng::Behaviour {
public:
    /// How fast a pulled coin travels towards the magnet, units per second.
    static constexpr float kSpeedPullCoin = 5;

    static void Describe(eng::TypeTable<ItemsMagnet>& t);

    /// Finds its own circular trigger area.
    void Awake() override;
    /// Collection by the hero's body.
    void OnTriggerEnter(eng::Collider* other) override;
    /// While working: pulls a coin in the area, or absorbs another magnet.
    void OnTriggerStay(eng::Collider* other) override;
    /// While working: the countdown and following the hero.
    void FixedUpdate() override;

    /// Seconds of magnet still to come; counts down once collected.
    float timeMagnet = 5;

    bool IsMagnet() const { return isMagnet; }
    float RangeMagnet() const { return rangeMagnet; }

private:
    float rangeMagnet = 0;
    float volumeAcItemsEat = 1;
    const eng::AudioClip* acItemsEat = nullptr;
    bool isMagnet = false;
    eng::Ref<eng::CircleCollider> circleCol;
};
