/*
 * Flies the bullet on the physics clock: while isMove is set, each step moves it and adds to the
 * flight time, until that passes timeExist.
 */
#include "game/bosses/RuvizBullet_1.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"

void RuvizBullet_1::Describe(eng::TypeTable<RuvizBullet_1>& t) {
    t.Field("timeExist", &RuvizBullet_1::timeExist);
}

void RuvizBullet_1::ActionBullet(float speed, eng::Vec2 direction) {
    BulletOfBossManager::ActionBullet(speed, direction);
    isMove = true;
}

void RuvizBullet_1::FixedUpdate() {
    if (!isMove) return;
    const float dt = eng::Time::fixedDeltaTime;
    // A positive speed means left: at speed 4 and a 0.02 s step, x changes by -0.08.
    GetObject()->Translate(eng::Vec2(-speedMove * dt, 0), eng::Space::Self);
    timeExitsCurrent += dt;
    if (timeExitsCurrent > timeExist) isMove = false;  // it hangs there from now on
}
