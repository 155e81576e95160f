/*
 * Keeps a piece inert until ActionObjectBroken, then leaves its motion to the physics body while
 * the fixed step counts its life. Awake has to run before the burst, which works through the body
 * and collider found there; a piece lacking either simply skips that part.
 */
#include "game/traps/ObjectBroken.h"

#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void ObjectBroken::Describe(eng::TypeTable<ObjectBroken>& t) {
    t.Field("forceBroken", &ObjectBroken::forceBroken)
        .Op("ActionObjectBroken", &ObjectBroken::ActionObjectBroken);
}

void ObjectBroken::Awake() {
    body = GetObject()->GetComponent<eng::Rigidbody>();
    ownCollider = GetObject()->GetComponent<eng::Collider>();
    if (body) body->SetType(eng::BodyType::Kinematic);
    if (ownCollider) ownCollider->SetEnabled(false);
    timeCurrent = 0;
    isActionHideObject = false;
}

void ObjectBroken::FixedUpdate() {
    if (!isActionHideObject) return;
    timeCurrent += eng::Time::fixedDeltaTime;
    // With timeExist 0 the first fixed step after the burst already hides the piece.
    if (timeCurrent > timeExist) {
        GetObject()->SetActive(false);
        isActionHideObject = false;
    }
}

void ObjectBroken::ActionObjectBroken(float _timeExist) {
    if (body) body->SetType(eng::BodyType::Dynamic);
    if (ownCollider) ownCollider->SetEnabled(true);
    timeExist = _timeExist;
    isActionHideObject = true;
    // x first, then y: the draws come in that order.
    const float vx = eng::Random::Range(-forceBroken, forceBroken);
    // With forceBroken 1 each axis lies between -1 and 1, so a diagonal throw can reach about
    // 1.41.
    const float vy = eng::Random::Range(-forceBroken, forceBroken);
    if (body) body->SetVelocity({vx, vy});
}
