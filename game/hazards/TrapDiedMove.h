#pragma once
// A killer that shuttles for ever between where it stands at creation and where its target
// point stood then (a target moved later changes nothing), and costs the player a life on
// entering its trigger area.
#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

class TrapDiedMove : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<TrapDiedMove>& t);

    /// Records both ends of the shuttle.
    void Awake() override;
    /// One move of at most speedMove x step length towards the current end.
    void FixedUpdate() override;
    void OnTriggerEnter(eng::Collider* other) override;

    eng::Vec2 LocalEntry() const { return localEntry; }
    eng::Vec2 LocalTarget() const { return localTarget; }
    /// True while heading for the far end.
    bool IsMove() const { return isMove; }

private:
    float speedMove = 0;
    eng::Ref<eng::Object> tfPointTarget;
    eng::Vec2 localEntry;
    eng::Vec2 localTarget;
    bool isMove = false;
};
