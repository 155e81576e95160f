/*
 * Drives the boss from the physics step once ActionBoss has set isAction; until then FixedUpdate
 * returns at once and no timer runs. Movement keeps the horizontal place as an offset from the
 * camera and rebuilds the position from it each step, so the boss travels along with the camera.
 * AttackTimer only sets an animator parameter. The clip's events do the rest: one calls Fire, the
 * other clears the parameter.
 */
#include "game/bosses/BossRuviz.h"

#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/bosses/BulletOfBossManager.h"

namespace {
const char* const kAttack1 = "isAttack1";
const char* const kAttack2 = "isAttack2";
const char* const kAttack3 = "isAttack3";
// Ruviz climbs and sinks at one fixed pace whatever the distance between its points.
constexpr float kSpeedMoveY = 1;
}  // namespace

void BossRuviz::Describe(eng::TypeTable<BossRuviz>& t) {
    t.Field("periodTimeAttack", &BossRuviz::periodTimeAttack)
        .Field("distanceCamera", &BossRuviz::distanceCamera)
        .Field("speedMoveX", &BossRuviz::speedMoveX)
        .Field("timeMoveY", &BossRuviz::timeMoveY)
        .Field("tfPointUpper", &BossRuviz::tfPointUpper)
        .Field("tfPointBelow", &BossRuviz::tfPointBelow)
        .Field("speedBulletMove", &BossRuviz::speedBulletMove)
        .Field("tfPointAttack_1", &BossRuviz::tfPointAttack_1)
        .Field("objBullet_1", &BossRuviz::objBullet_1)
        .Field("tfPointAttack_2", &BossRuviz::tfPointAttack_2)
        .Field("objBullet_2", &BossRuviz::objBullet_2)
        .Field("tfPointAttack_3", &BossRuviz::tfPointAttack_3)
        .Field("objBullet_3", &BossRuviz::objBullet_3)
        .Op("ActionBoss", &BossRuviz::ActionBoss)
        .Op("EventAnimationAttack_1", &BossRuviz::EventAnimationAttack_1)
        .Op("EventAnimationAttack_2", &BossRuviz::EventAnimationAttack_2)
        .Op("EventAnimationAttack_3", &BossRuviz::EventAnimationAttack_3)
        .Op("EventAnimationEndAttack_1", &BossRuviz::EventAnimationEndAttack_1)
        .Op("EventAnimationEndAttack_2", &BossRuviz::EventAnimationEndAttack_2)
        .Op("EventAnimationEndAttack_3", &BossRuviz::EventAnimationEndAttack_3);
}

void BossRuviz::Awake() {
    isLife = true;
    isAction = false;
    animator = GetObject()->GetComponent<eng::Animator>();
}

void BossRuviz::Start() {
    localYCurrent = GetObject()->Position().y;
}

void BossRuviz::ActionBoss() {
    isAction = true;
    eng::Vec3 camera;
    // Measuring the offset here lets the approach begin where the boss stands instead of jumping:
    // a boss at x 12 with the camera at 4 starts from 8 and closes in on distanceCamera.
    if (MainCameraPosition(camera)) localXCurrent = GetObject()->Position().x - camera.x;
}

void BossRuviz::FixedUpdate() {
    if (!isAction || !isLife) return;
    Movement();
    AttackTimer();
}

void BossRuviz::Movement() {
    const float dt = eng::Time::fixedDeltaTime;
    // Horizontal offset: approach distanceCamera and snap once both agree to a tenth.
    if (localXCurrent != distanceCamera) {
        if (localXCurrent < distanceCamera)
            localXCurrent += speedMoveX * dt;
        else
            localXCurrent -= speedMoveX * dt;
        // The casts cut both values to tenths. For a distanceCamera of 5, an offset of 5.08 gives
        // 50 on both sides and snaps, while 4.98 gives 49 and moves on. Without the snap the fixed
        // steps could keep crossing the target and make the boss tremble.
        if (static_cast<int>(localXCurrent * 10) == static_cast<int>(distanceCamera * 10))
            localXCurrent = distanceCamera;
    }
    // Vertical direction: the count starts high, so the first step already turns upwards.
    timeCurrentMoveY += dt;
    // The turn comes by time, not on arrival. With timeMoveY at 2 and a pace of 1, a leg covers
    // about 2 units at most, so points further apart than that are not both reached.
    if (timeCurrentMoveY > timeMoveY) {
        timeCurrentMoveY = 0;
        isBoolUpper = !isBoolUpper;
    }
    const eng::Ref<eng::Object>& aim = isBoolUpper ? tfPointUpper : tfPointBelow;
    eng::Object* self = GetObject();
    const float y = self->Position().y;
    // An unset point makes the boss's own height the target, so it holds its height for that leg.
    const float target = aim ? aim->Position().y : y;
    localYCurrent = eng::MoveTowards(y, target, kSpeedMoveY * dt);
    eng::Vec3 camera;
    // Without a camera this value makes the sum below give back the boss's own x, so it stays put
    // horizontally and only bobs.
    if (!MainCameraPosition(camera)) camera = self->Position() - eng::Vec3(localXCurrent, 0, 0);
    self->SetPosition(eng::Vec3(localXCurrent + camera.x, localYCurrent, 0));
}

void BossRuviz::AttackTimer() {
    timeAttackCurrent += eng::Time::fixedDeltaTime;
    // The first wait is the initial timeAttack of 2 seconds; each later one is drawn from
    // periodTimeAttack, 1 to 3 by default. The count keeps running while an attack clip plays.
    if (timeAttackCurrent > timeAttack) {
        timeAttack = eng::Random::Range(periodTimeAttack.x, periodTimeAttack.y);
        ChooseAttack();
        timeAttackCurrent = 0;
    }
}

void BossRuviz::ChooseAttack() {
    switch (eng::Random::Range(0, 3)) {
        case 0:
            SetParameter(kAttack1, true);
            break;
        case 1:
            SetParameter(kAttack2, true);
            break;
        default:
            SetParameter(kAttack3, true);
            break;
    }
}

void BossRuviz::SetParameter(const char* name, bool value) {
    if (eng::Animator* a = animator.Get()) a->SetBool(name, value);
}

void BossRuviz::Fire(const eng::Ref<eng::Object>& point, const eng::Template& bullet) {
    if (!bullet) return;
    const eng::Vec3 where = point ? point->Position() : GetObject()->Position();
    eng::Object* copy = eng::Instantiate(bullet, where, 0.0f, nullptr);
    if (!copy) return;
    // A copy without this component still appears at the point but is given no speed or direction.
    if (auto* b = copy->GetComponent<BulletOfBossManager>())
        b->ActionBullet(speedBulletMove, eng::Vec2(-1, 0));
}

void BossRuviz::EventAnimationAttack_1() {
    Fire(tfPointAttack_1, objBullet_1);
}
void BossRuviz::EventAnimationAttack_2() {
    Fire(tfPointAttack_2, objBullet_2);
}
void BossRuviz::EventAnimationAttack_3() {
    Fire(tfPointAttack_3, objBullet_3);
}
void BossRuviz::EventAnimationEndAttack_1() {
    // ChooseAttack never clears a parameter, so without the end event this one would stay set
    // after the attack.
    SetParameter(kAttack1, false);
}
void BossRuviz::EventAnimationEndAttack_2() {
    SetParameter(kAttack2, false);
}
void BossRuviz::EventAnimationEndAttack_3() {
    SetParameter(kAttack3, false);
}
