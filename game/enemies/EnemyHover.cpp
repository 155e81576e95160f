/*
 * Fires bullets at a fixed interval while the enemy is visible and isAttack is set. The visibility
 * callbacks only flip isActionAttack; FixedUpdate reads it, advances the timer and calls
 * FireBullet.
 */
#include "game/enemies/EnemyHover.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"

namespace {
const char* const kStateAttack = "Attack";
}  // namespace

void EnemyHover::Describe(eng::TypeTable<EnemyHover>& t) {
    t.Field("isAttack", &EnemyHover::isAttack)
        .Field("timeAttack", &EnemyHover::timeAttack)
        .Field("timeCurrent", &EnemyHover::timeCurrent)
        .Field("tfPointAttack", &EnemyHover::tfPointAttack)
        .Field("objBullet", &EnemyHover::objBullet)
        .Field("isActionAttack", &EnemyHover::isActionAttack);
}

void EnemyHover::Awake() {
    animator = GetObject()->GetComponent<eng::Animator>();
}

void EnemyHover::OnBecameVisible() {
    isActionAttack = true;
}

void EnemyHover::OnBecameInvisible() {
    isActionAttack = false;
}

void EnemyHover::FixedUpdate() {
    if (!isActionAttack || !isAttack) return;  // the timer keeps its value meanwhile
    timeCurrent += eng::Time::fixedDeltaTime;
    if (timeCurrent > timeAttack) {
        FireBullet();
        // Restarting from zero drops the excess: with timeAttack 1 and steps of 0.25, each shot
        // comes on the fifth step, 1.25 seconds apart.
        timeCurrent = 0;
    }
}

void EnemyHover::FireBullet() {
    // Without a template there is neither shot nor animation, yet the caller still restarts the
    // interval.
    if (!objBullet) return;
    eng::Object* point = tfPointAttack.Get();
    const eng::Vec3 where = point ? point->Position() : GetObject()->Position();
    eng::Instantiate(objBullet, where, 0.0f, nullptr);
    // Only the look: the firing frame, when the controller has one.
    if (eng::Animator* a = animator.Get())
        if (a->Controller() && a->Controller()->FindState(kStateAttack) >= 0) a->Play(kStateAttack);
}
