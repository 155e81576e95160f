#include "game/enemies/EnemyMoveLand.h"

#include <cmath>

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody.h"

void EnemyMoveLand::Describe(eng::TypeTable<EnemyMoveLand>& t) {
    t.Field("isBoolMoveBelow", &EnemyMoveLand::isBoolMoveBelow)
        .Field("speedMoveLand", &EnemyMoveLand::speedMoveLand)
        .Field("tfCheckPointRight", &EnemyMoveLand::tfCheckPointRight)
        .Field("tfCheckPointLeft", &EnemyMoveLand::tfCheckPointLeft)
        .Field("isMoveRight", &EnemyMoveLand::isMoveRight);
}

void EnemyMoveLand::Awake() {
    body = GetObject()->GetComponent<eng::Rigidbody>();
}

void EnemyMoveLand::Start() {
    if (eng::Rigidbody* rb = body.Get()) rb->SetGravityScale(isBoolMoveBelow ? 1.0f : -1.0f);
    isLife = true;
}

void EnemyMoveLand::FixedUpdate() {
    if (!isLife) return;
    eng::Object* target = (isMoveRight ? tfCheckPointRight : tfCheckPointLeft).Get();
    if (!target) return;  // a patrol without its end point stands still
    eng::Object* self = GetObject();
    const float targetX = target->Position().x;
    eng::Vec3 at = self->Position();
    const float maxStep = speedMoveLand * eng::Time::fixedDeltaTime;
    const float gap = targetX - at.x;
    // Lands exactly on the point when closer than a step, so the turn test below can be exact.
    at.x = std::fabs(gap) <= maxStep ? targetX : at.x + (gap > 0 ? maxStep : -maxStep);
    self->SetPosition(at);
    if (at.x == targetX) {
        // The art faces left at scale 1: walking right it turns to face left, and back.
        self->SetLocalScale({isMoveRight ? 1.0f : -1.0f, self->LocalScale().y});
        isMoveRight = !isMoveRight;
    }
}
