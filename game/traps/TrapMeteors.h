#pragma once
// A meteor drop: before the first frame it places a cloud of meteors at random offsets around
// its point (as children of it); the first time the player enters its trigger area it launches
// them all, each with its own random speed, and never again.
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class BoxCollider;
class Collider;
}  // namespace eng

class TrapMeteors : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<TrapMeteors>& t);

    /// Finds its own trigger area.
    void Awake() override;
    /// Places the cloud.
    void Start() override;
    /// A body tagged "Player": the trigger goes off and every meteor is launched.
    void OnTriggerEnter(eng::Collider* other) override;

    const std::vector<eng::Ref<eng::Object>>& ListObjMeteors() const { return listObjMeteors; }

private:
    int numberMeteors = 0;
    /// Lowest (x) and highest (y) launch speed.
    eng::Vec2 speedMoveMeteors;
    eng::Vec2 directionMeteorsDrop;
    /// Lowest (x) and highest (y) offset from the centre, on both axes.
    eng::Vec2 distanceIns;
    eng::Template objMeteors;
    /// Centre of the cloud and parent of the meteors.
    eng::Ref<eng::Object> tfPoinAttackMeteors;
    eng::Ref<eng::BoxCollider> boxColl;
    std::vector<eng::Ref<eng::Object>> listObjMeteors;
    /// Set at the launch: an area of another shape than a box, or of several colliders, would
    /// otherwise launch again at every entry.
    bool isLaunched = false;
};
