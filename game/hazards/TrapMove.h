#pragma once
// A platform that rests until the hero touches it (a solid contact), then travels once to its
// target point, following that point if it moves, and stops there. Give it a kinematic
// Rigidbody and a solid collider on a layer the hero stands on ("Floor", which the undying
// protection leaves alone): the hero standing on it is carried.
#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

class TrapMove : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<TrapMove>& t);

    /// Resting until touched.
    void Start() override;
    /// While moving: at most speedMove x step length towards the target's current position.
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    bool IsMove() const { return isMove; }

private:
    float speedMove = 0;
    eng::Ref<eng::Object> tfTarget;
    bool isMove = false;
};
