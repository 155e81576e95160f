/*
 * Moves the boss towards randomly picked targets, in steps that start only after ActionBoss.
 * Movement runs two independent pick timers: the horizontal pick is an offset from the camera, the
 * vertical one a height in the world, so camera travel carries the boss sideways but not up or
 * down. AttackTimer sets "isAttack" at a fixed interval, and the clip's events then fire the
 * bullet and clear the parameter.
 */
#include "game/bosses/BossZediDore.h"

#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/bosses/BulletOfBossManager.h"

namespace {
const char* const kAttack = "isAttack";
// How far a horizontal pick may stray from the base distance, either way.
constexpr float kWanderX = 2;
}  // namespace

void BossZediDore::Describe(eng::TypeTable<BossZediDore>& t) {
    t.Field("distanceCamera", &BossZediDore::distanceCamera)
        .Field("tfLimitUpper", &BossZediDore::tfLimitUpper)
        .Field("tfLimitBelow", &BossZediDore::tfLimitBelow)
        .Field("speedMoveX", &BossZediDore::speedMoveX)
        .Field("speedMoveY", &BossZediDore::speedMoveY)
        .Field("timeChangeDistanceX", &BossZediDore::timeChangeDistanceX)
        .Field("timeChangeDistanceY", &BossZediDore::timeChangeDistanceY)
        .Field("timeAttack", &BossZediDore::timeAttack)
        .Field("tfPointAttack", &BossZediDore::tfPointAttack)
        .Field("speedBullet", &BossZediDore::speedBullet)
        .Field("objBulletOne", &BossZediDore::objBulletOne)
        .Field("objBulletTwo", &BossZediDore::objBulletTwo)
        .Op("ActionBoss", &BossZediDore::ActionBoss)
        .Op("EventAnimationAttack", &BossZediDore::EventAnimationAttack)
        .Op("EventAnimationEndAttack", &BossZediDore::EventAnimationEndAttack);
}

void BossZediDore::Awake() {
    isLife = true;
    isAction = false;
    animator = GetObject()->GetComponent<eng::Animator>();
}

void BossZediDore::Start() {
    localYCurrent = GetObject()->Position().y;
    // Makes the boss's own height the target, so it has nowhere to glide until a height is picked.
    localChangYCurrent = localYCurrent;
}

void BossZediDore::UndergoBulletPlayerAttack(int damage) {
    BossManager::UndergoBulletPlayerAttack(damage);
}

void BossZediDore::ActionBoss() {
    isAction = true;
    eng::Vec3 camera;
    // The offset starts from where the boss stands, so waking it causes no jump; without a camera
    // it keeps its earlier value.
    if (MainCameraPosition(camera)) localXCurrent = GetObject()->Position().x - camera.x;
}

void BossZediDore::FixedUpdate() {
    if (!isAction || !isLife) return;
    Movement();
    AttackTimer();
}

void BossZediDore::Movement() {
    const float dt = eng::Time::fixedDeltaTime;
    // Horizontal pick; the count starts high, so the first step picks at once.
    timeChangeDistanceXCurrent += dt;
    if (timeChangeDistanceXCurrent > timeChangeDistanceX) {
        // With distanceCamera at 5 the pick lies between 3 and 7. Going from one end to the other
        // takes 4 seconds at speed 1, so with a pick every 3 seconds a new target can replace one
        // not yet reached.
        distanceCameraCurrent = distanceCamera + eng::Random::Range(-kWanderX, kWanderX);
        timeChangeDistanceXCurrent = 0;
    }
    if (localXCurrent != distanceCameraCurrent) {
        if (localXCurrent < distanceCameraCurrent)
            localXCurrent += speedMoveX * dt;
        else
            localXCurrent -= speedMoveX * dt;
        // Compared in whole tenths: for a pick of 6.37, an offset of 6.31 gives 63 on both sides
        // and snaps, which ends the stepping until the next pick.
        if (static_cast<int>(localXCurrent * 10) == static_cast<int>(distanceCameraCurrent * 10))
            localXCurrent = distanceCameraCurrent;
    }
    // Height pick between the limits as they stand now, in whichever order they are.
    timeChangeLocalYCurrent += dt;
    if (timeChangeLocalYCurrent > timeChangeDistanceY) {
        eng::Object* self = GetObject();
        // Read at each pick, so limits that move are followed; an unset limit counts as the boss's
        // own height.
        const float below = tfLimitBelow ? tfLimitBelow->Position().y : self->Position().y;
        const float upper = tfLimitUpper ? tfLimitUpper->Position().y : self->Position().y;
        localChangYCurrent =
            below <= upper ? eng::Random::Range(below, upper) : eng::Random::Range(upper, below);
        timeChangeLocalYCurrent = 0;
    }
    eng::Object* self = GetObject();
    localYCurrent = eng::MoveTowards(self->Position().y, localChangYCurrent, speedMoveY * dt);
    eng::Vec3 camera;
    // Cancels out in the sum below, so without a camera x does not change.
    if (!MainCameraPosition(camera)) camera = self->Position() - eng::Vec3(localXCurrent, 0, 0);
    self->SetPosition(eng::Vec3(localXCurrent + camera.x, localYCurrent, 0));
}

void BossZediDore::AttackTimer() {
    timeAttackCurrent += eng::Time::fixedDeltaTime;
    // The first attack waits the full interval too, since the count starts at 0 and runs only
    // during the fight.
    if (timeAttackCurrent > timeAttack) {
        if (eng::Animator* a = animator.Get()) a->SetBool(kAttack, true);
        timeAttackCurrent = 0;
    }
}

void BossZediDore::EventAnimationAttack() {
    // The bullet is chosen at the shot, so the same animation serves both kinds.
    const eng::Template& bullet = eng::Random::Range(0, 2) == 0 ? objBulletOne : objBulletTwo;
    if (!bullet) return;
    const eng::Vec3 where = tfPointAttack ? tfPointAttack->Position() : GetObject()->Position();
    eng::Object* copy = eng::Instantiate(bullet, where, 0.0f, nullptr);
    if (!copy) return;
    if (auto* b = copy->GetComponent<BulletOfBossManager>())
        b->ActionBullet(speedBullet, eng::Vec2(-1, 0));
}

void BossZediDore::EventAnimationEndAttack() {
    // Lets the next AttackTimer expiry raise the parameter afresh.
    if (eng::Animator* a = animator.Get()) a->SetBool(kAttack, false);
}
