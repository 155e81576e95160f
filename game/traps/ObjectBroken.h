#pragma once
// One piece of a breakable wall. It sits still as part of the wall (kinematic body, collider
// off) until the wall bursts; then it is thrown with a random velocity, falls under gravity and
// is deactivated timeExist seconds later.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

class ObjectBroken : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<ObjectBroken>& t);

    /// Finds its body and collider and holds the piece still in the wall.
    void Awake() override;
    /// Counts the life after the burst and hides the piece when it is over.
    void FixedUpdate() override;

    /// The burst: dynamic, collider on, a random velocity within forceBroken on each axis.
    void ActionObjectBroken(float timeExist);

    bool IsActionHideObject() const { return isActionHideObject; }
    float TimeCurrent() const { return timeCurrent; }
    float TimeExist() const { return timeExist; }
    float ForceBroken() const { return forceBroken; }

private:
    /// Largest speed, on each axis, the piece is thrown with.
    float forceBroken = 1;
    eng::Ref<eng::Rigidbody> body;
    eng::Ref<eng::Collider> ownCollider;
    bool isActionHideObject = false;
    float timeCurrent = 0;
    float timeExist = 0;
};
