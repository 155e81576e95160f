/*
 * Exercises the Ruviz boss, its bullets and the trigger that wakes it, by building scenes from
 * level data and stepping game time. Tests of the boss's motion and attacks place it near a still
 * camera, send it "ActionBoss", then advance with Step, Run or RunUntil and read its position,
 * timers and animator parameters. Tests of contact and of the wake-up trigger start a level with a
 * running hero instead, and wait for a lost life or a log line. The scene has to exist before the
 * message is sent, and the boss does not act until it arrives.
 */
#include "BossTestSupport.h"
#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/bosses/CheckPointStartBossRuviz.h"
#include "game/bosses/RuvizBullet_1.h"
#include "game/bosses/RuvizBullet_2.h"
#include "game/player/bullets/PlayerBulletManager.h"

namespace bosstest {
namespace {

class RuvizTest : public BossTest {
protected:
    /// A still scene: the camera at the origin, the boss woken at (x, y) with the fields given.
    BossRuviz* Wake(eng::Vec2 at, Json fields) {
        // These two keys overwrite whatever the caller passed, so a test that needs other limits
        // has to build its own scene.
        fields.update({{"tfPointUpper", "Upper"}, {"tfPointBelow", "Below"}});
        BuildScene({Marker("Upper", {0, 3}), Marker("Below", {0, -3}),
                    Boss("BossRuviz", "Boss", at, fields)});
        BossRuviz* boss = Get<BossRuviz>("Boss");
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Find("Boss")->SendMessage("ActionBoss"));
        return boss;
    }
};

// The boss is never woken here, so hit points fall whether or not it is acting. From 10, three
// hits of 3 leave 1, and the fourth takes it to -2: the value is not clamped at zero, and the boss
// is switched off once it is used up.
TEST_F(RuvizTest, BulletsWearTheHitPointsDownAndTheFourthOfThreeEndsIt) {
    BuildScene({Boss("BossRuviz", "Boss", {5, 1}, {{"hpBoss", 10}})});
    BossRuviz* boss = Get<BossRuviz>("Boss");
    for (int i = 0; i < 3; ++i) boss->UndergoBulletPlayerAttack(3);
    EXPECT_EQ(boss->HpBoss(), 1);
    EXPECT_TRUE(Find("Boss")->ActiveSelf());
    boss->UndergoBulletPlayerAttack(3);
    EXPECT_FALSE(Find("Boss")->ActiveSelf());
    boss->UndergoBulletPlayerAttack(3);  // used up: ignored
    EXPECT_EQ(boss->HpBoss(), -2);
}

TEST_F(RuvizTest, TouchingTheBossCostsALifeAndLeavesItsHitPoints) {
    StartLevel(CharacterHero::HeroBlue, {Boss("BossRuviz", "Boss", {6, 1.3f}, {{"hpBoss", 10}})});
    // A fatal failure inside a helper returns only from that helper, so the test has to stop
    // itself before using a level that did not start.
    ASSERT_FALSE(HasFatalFailure());
    RunUntil([&] { return Lives() < 3; }, 5);
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(Get<BossRuviz>("Boss")->HpBoss(), 10);
    EXPECT_TRUE(Find("Boss")->ActiveSelf());
}

// The boss starts 2 units right of a camera at 0, so its offset begins at 2 and grows by 1 a
// second: 3 after one second, 5 after three.
TEST_F(RuvizTest, OffsetGrowsAtItsSpeedAndSnapsToExactlyFive) {
    BossRuviz* boss = Wake({2, 0}, {{"distanceCamera", 5}, {"speedMoveX", 1}});
    Run(1);
    EXPECT_NEAR(boss->LocalXCurrent(), 3, 0.03f);
    float t = 1;
    // Comparing floats with != works only because the offset lands on exactly 5; the limit of 4
    // seconds ends the loop if it never does.
    while (boss->LocalXCurrent() != 5 && t < 4) {
        EXPECT_LT(boss->LocalXCurrent(), 5);  // never past it, never a near miss
        Step();
        t += kStep;
    }
    EXPECT_EQ(boss->LocalXCurrent(), 5.0f);
    EXPECT_NEAR(t, 3, 0.05f);
    // From then on it keeps 5 units right of the scrolling camera.
    for (float x : {4.0f, 9.5f, 20.0f}) {
        // The camera sits at z -10, so the check on z shows that the boss follows it in x alone
        // and stays in the plane of play.
        Camera()->SetPosition(eng::Vec3(x, 0, -10));
        Step();
        EXPECT_FLOAT_EQ(Find("Boss")->Position().x, x + 5);
        EXPECT_EQ(Find("Boss")->Position().z, 0);
    }
}

// The limits at 3 and -3 lie beyond the 2 units covered between reversals, so only the timer turns
// the boss round.
TEST_F(RuvizTest, BobsUpFirstAtOneUnitASecondAndReversesEveryTimeMoveY) {
    BossRuviz* boss = Wake({5, 0}, {{"distanceCamera", 5}, {"timeMoveY", 2}});
    eng::Object* o = Find("Boss");
    Step();
    EXPECT_TRUE(boss->IsBoolUpper());
    struct Sample {
        float at, y;
    };
    // Up to 2 at 2 s, then down for 2 s to -2, then up again.
    float t = kStep;
    // At one unit a second the height is 2 at 2 s, back to 1 at 3 s and 0 at 4 s, then 0.5 at 4.5
    // s after the second reversal.
    for (Sample s : {Sample{1, 1}, Sample{2, 2}, Sample{3, 1}, Sample{4, -0}, Sample{4.5f, 0.5f}}) {
        // Run takes a duration, so the time already played is subtracted; t begins at one step
        // because of the Step above.
        Run(s.at - t);
        t = s.at;
        EXPECT_NEAR(o->Position().y, s.y, 0.06f) << "at " << s.at;
    }
}

// Builds its own scene because Wake fixes the upper marker at 3. With the marker at 0.5 the boss
// gets there after half a second, waits out the rest of the 2 seconds, and at 2.2 s has come down
// by about 0.2.
TEST_F(RuvizTest, HoversAtATurningHeightUntilTheNextReversal) {
    BuildScene({Marker("Upper", {0, 0.5f}), Marker("Below", {0, -3}),
                Boss("BossRuviz", "Boss", {5, 0},
                     {{"tfPointUpper", "Upper"}, {"tfPointBelow", "Below"}, {"timeMoveY", 2}})});
    Find("Boss")->SendMessage("ActionBoss");
    Run(0.6f);
    EXPECT_EQ(Find("Boss")->Position().y, 0.5f);
    Run(1.3f);
    EXPECT_EQ(Find("Boss")->Position().y, 0.5f);
    Run(0.3f);  // reversed just after 2 s
    EXPECT_LT(Find("Boss")->Position().y, 0.45f);
}

TEST_F(RuvizTest, FirstAttackAfterTwoSecondsThenFreshIntervalsWithinThePeriod) {
    BossRuviz* boss = Wake({5, 0}, {{"periodTimeAttack", {1, 3}}});
    eng::Object* o = Find("Boss");
    auto attacking = [&] {
        return Param(o, "isAttack1") || Param(o, "isAttack2") || Param(o, "isAttack3");
    };
    // 1.96 s falls just short of the first attack and the further 0.06 s carries the clock past 2
    // s.
    Run(1.96f);
    EXPECT_FALSE(attacking());
    Run(0.06f);
    EXPECT_TRUE(attacking());
    // Each later attack comes after the interval drawn at the one before.
    for (int i = 0; i < 6; ++i) {
        // Read before stepping, because the next attack replaces it with a newly drawn interval.
        const float interval = boss->TimeAttack();
        EXPECT_GE(interval, 1);
        EXPECT_LE(interval, 3);
        float t = 0;
        float last = boss->TimeAttackCurrent();
        while (t < 4) {
            Step();
            t += kStep;
            // The timer climbs until an attack resets it, so a value lower than the last one marks
            // the attack. The 4 second limit lies above the longest interval of 3.
            if (boss->TimeAttackCurrent() < last) break;
            last = boss->TimeAttackCurrent();
        }
        EXPECT_NEAR(t, interval, kStep + 0.001f);
    }
}

// Sets the animator parameter directly instead of waiting for a random attack, so that every kind
// is covered. The clip then fires the bullet, and the parameter has to drop again within 2
// seconds.
TEST_F(RuvizTest, EachAttackFiresItsBulletFromItsPointAndItsEndClearsItsParameter) {
    BossRuviz* boss = Wake({5, 0}, {{"speedBulletMove", 6}});
    struct Case {
        const char* param;
        const char* bullet;
        const char* point;
    };
    for (Case c : {Case{"isAttack1", "RuvizBullet_1", "Boss/PointAttack1"},
                   Case{"isAttack2", "RuvizBullet_2", "Boss/PointAttack2"},
                   Case{"isAttack3", "RuvizBullet_3", "Boss/PointAttack3"}}) {
        SCOPED_TRACE(c.param);
        eng::Object* o = Find("Boss");
        o->GetComponent<eng::Animator>()->SetBool(c.param, true);
        // Counted first so that bullets left by earlier cases are not taken for the new one.
        const size_t before = Roots(c.bullet).size();
        RunUntil([&] { return Roots(c.bullet).size() > before; }, 1);
        auto bullets = Roots(c.bullet);
        ASSERT_EQ(bullets.size(), before + 1);
        auto* b = bullets.back()->GetComponent<BulletOfBossManager>();
        EXPECT_EQ(b->SpeedMove(), 6);
        EXPECT_EQ(b->DirectionMove(), eng::Vec2(-1, 0));
        // Only an upper bound, since the bullet may already have moved left when it is first seen.
        EXPECT_LT(bullets.back()->Position().x, Find(c.point)->Position().x + 0.5f);
        RunUntil([&] { return !Param(o, c.param); }, 2);
        EXPECT_FALSE(Param(o, c.param));
        (void)boss;
    }
}

// At speed 4 the bullet is at -2 after half a second and stops near -4 when its one second is
// over. The time ends its motion, not its life: it stays active and keeps exactly the same
// position.
TEST_F(RuvizTest, FirstBulletFliesLeftForItsTimeThenHangsThereDeadly) {
    BuildScene({Boss("RuvizBullet_1", "Bullet", {0, 2}, {{"timeExist", 1}})});
    auto* b = Get<RuvizBullet_1>("Bullet");
    b->ActionBullet(4, {1, 1});  // the direction plays no part
    Run(0.5f);
    EXPECT_NEAR(Find("Bullet")->Position().x, -2, 0.05f);
    EXPECT_FLOAT_EQ(Find("Bullet")->Position().y, 2);
    Run(0.6f);
    EXPECT_FALSE(b->IsMove());
    const float stopped = Find("Bullet")->Position().x;
    EXPECT_NEAR(stopped, -4, 0.1f);
    Run(1);
    EXPECT_EQ(Find("Bullet")->Position().x, stopped);
    EXPECT_TRUE(Find("Bullet")->ActiveSelf());
}

TEST_F(RuvizTest, SecondBulletIsThrownUpAndLeftAndBurstsWhereItLands) {
    BuildScene({Boss("RuvizBullet_2", "Bomb", {0, 1})});
    EXPECT_EQ(Get<RuvizBullet_2>("Bomb")->ForceAttack(), eng::Vec2(-3, 1));
    Step(3);
    eng::Object* bomb = Find("Bomb");
    EXPECT_LT(bomb->Position().x, 0);
    EXPECT_GT(bomb->Position().y, 1);
    eng::Vec3 last = bomb->Position();
    RunUntil(
        [&] {
            // Recorded only while the bomb is active, so that last holds its final live position,
            // to be compared with the place of the burst.
            if (bomb->ActiveSelf()) last = bomb->Position();
            return !bomb->ActiveSelf();
        },
        3);
    EXPECT_FALSE(bomb->ActiveSelf());
    EXPECT_LT(last.y, 0.5f);  // down at the floor's top
    auto bursts = Roots("EffectBossBurst");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0]->Position().x, last.x, 0.2f);
}

// The two fly towards each other at the same height. Only the hero's shot is used up: the boss's
// bullet, at speed 2, covers another unit in the next half second. Its time of 5 seconds keeps it
// moving throughout.
TEST_F(RuvizTest, HeroBulletBurstsOnABossBulletWhichFliesOn) {
    BuildScene({Boss("RuvizBullet_1", "Bullet", {6, 2}, {{"timeExist", 5}}),
                Json{{"template", "templates/player/BulletHeroRed.json"},
                     {"name", "Shot"},
                     {"position", {0, 2}}}});
    Get<RuvizBullet_1>("Bullet")->ActionBullet(2, {-1, 0});
    Find("Shot")->GetComponent<PlayerBulletManager>()->ActionBulletPlayer({1, 0}, 12, 10);
    RunUntil([&] { return !Find("Shot")->ActiveSelf(); }, 1);
    EXPECT_FALSE(Find("Shot")->ActiveSelf());
    const float x = Find("Bullet")->Position().x;
    Run(0.5f);
    EXPECT_TRUE(Find("Bullet")->ActiveSelf());
    EXPECT_NEAR(Find("Bullet")->Position().x, x - 1, 0.05f);
}

// Unlike the boss, which stays active after a touch, the bullet is switched off by the contact
// that costs the life.
TEST_F(RuvizTest, ABossBulletTouchedByTheHeroCostsALifeAndFalls) {
    StartLevel(CharacterHero::HeroBlue, {Boss("RuvizBullet_3", "Mine", {6, 0.5f})});
    ASSERT_FALSE(HasFatalFailure());
    RunUntil([&] { return Lives() < 3; }, 5);
    EXPECT_EQ(Lives(), 2);
    EXPECT_FALSE(Find("Mine")->ActiveSelf());
}

// The boss stands far off at x 40, so the hero reaches the trigger, which spans x 3.5 to 4.5, long
// before the boss.
TEST_F(RuvizTest, WakeUpTriggerWakesTheBossOnEachEntryOfTheHero) {
    Json wake = {{"name", "Wake"},
                 {"position", {4, 1}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 6}}},
                   {{"type", "CheckPointStartBossRuviz"}, {"bossScript", "Boss"}}}}};
    StartLevel(CharacterHero::HeroBlue, {wake, Boss("BossRuviz", "Boss", {40, 2})});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Get<BossRuviz>("Boss")->IsAction());
    RunUntil([&] { return Get<BossRuviz>("Boss")->IsAction(); }, 3);
    EXPECT_TRUE(Get<BossRuviz>("Boss")->IsAction());
    EXPECT_TRUE(eng::Log::Contains("start Boss ruviz"));
    // Armed still: the hero put back before it enters again.
    eng::Log::Clear();
    // Back at x 1 the hero is left of the trigger and runs into it again. The log was cleared
    // first, so the line found next can only come from this second entry.
    HeroObject()->SetPosition(eng::Vec3(1, 1, 0));
    RunUntil([] { return eng::Log::Contains("start Boss ruviz"); }, 3);
    EXPECT_TRUE(eng::Log::Contains("start Boss ruviz"));
}

TEST_F(RuvizTest, WakeUpTriggerOnABehaviourWithoutReceiverStartsNothing) {
    Json wake = {{"name", "Wake"},
                 {"position", {4, 1}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 6}}},
                   {{"type", "CheckPointStartBossRuviz"}, {"bossScript", "Other"}}}}};
    Json other = {{"name", "Other"}, {"components", {{{"type", "LayerManager"}}}}};
    StartLevel(CharacterHero::HeroBlue, {wake, other, Boss("BossRuviz", "Boss", {40, 2})});
    ASSERT_FALSE(HasFatalFailure());
    // The start line is logged even though nothing receives the message, which makes it the sign
    // that the trigger was entered; only then does a sleeping boss prove anything.
    RunUntil([] { return eng::Log::Contains("start Boss ruviz"); }, 3);
    EXPECT_TRUE(
        eng::Log::Contains("no receiver of \"ActionBoss\" on \"Other\"", eng::LogLevel::Warning));
    EXPECT_FALSE(Get<BossRuviz>("Boss")->IsAction());
}

}  // namespace
}  // namespace bosstest
