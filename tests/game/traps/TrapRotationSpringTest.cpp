// The spinning hazard and the spring: what bullets and the hero's body do to them, how the saw
// turns, and how the spring throws each of the three heroes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AttackableTrapTestSupport.h"
#include "engine/base/Time.h"

namespace traptest {
namespace {

// --- spinning hazard -------------------------------------------------------------------------

class TrapRotationTest : public QuarterStepTrapTest {};

// With a step of 0.25, 90 degrees per second gives 22.5 after one step and 90 after four. A
// negative speed turns the other way, -40 giving -10 a step, and zero leaves the saw still.
TEST_F(TrapRotationTest, TurnsBySpeedTimesStepAboutTheDepthAxisEachStep) {
    BuildHeroes(1);
    struct Case {
        float speed, afterOne, afterFour;
    } cases[] = {{90, 22.5f, 90}, {-40, -10, -40}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // Each case gets a fresh saw, so the expected angles count from 0 and not from where the
        // case before ended.
        auto* saw = PlaceTrap<TrapRotation>("templates/traps/TrapRotation.json", {0, 10});
        ASSERT_NE(saw, nullptr);
        SetField(saw, "speedRotation", c.speed);
        const eng::Vec3 at = saw->GetObject()->Position();
        Steps(1);
        EXPECT_NEAR(saw->GetObject()->Rotation(), c.afterOne, 1e-3);
        Steps(3);
        EXPECT_NEAR(saw->GetObject()->Rotation(), c.afterFour, 1e-3);
        // It turns in place.
        EXPECT_NEAR(saw->GetObject()->Position().x, at.x, 1e-4);
        EXPECT_NEAR(saw->GetObject()->Position().y, at.y, 1e-4);
        // Switched off because the next saw is placed at the same spot.
        saw->GetObject()->SetActive(false);
    }
}

TEST_F(TrapRotationTest, BulletsDoNothingToIt) {
    BuildHeroes(1);
    auto* saw = PlaceTrap<TrapRotation>("templates/traps/TrapRotation.json", {0, 10});
    IUndergoPlayerAttack* target = saw;
    // Each hit of 10 would be enough to use up the 10 points, so an unchanged count means that
    // bullets are ignored, not that the saw merely has points to spare.
    for (int i = 0; i < 5; ++i) target->UndergoBulletPlayerAttack(10);
    EXPECT_EQ(saw->HpTrap(), 10);
    EXPECT_TRUE(saw->GetObject()->ActiveSelf());
}

// Contacts are called directly with their damage, without physics. What the contact leaves decides
// the outcome: with points remaining the player dies and the saw stays, with none the saw is
// switched off and the life is kept.
TEST_F(TrapRotationTest, KillsOnEachContactUntilAContactUsesUpItsPointsAndSmashesIt) {
    BuildHeroes(4);
    auto* saw = PlaceTrap<TrapRotation>("templates/traps/TrapRotation.json", {0, 10});
    SetField(saw, "speedRotation", 100);
    IUndergoPlayerAttack* target = saw;
    // 10 - 4 = 6: the player dies.
    target->UndergoCollisionPlayerAttack(4);
    EXPECT_EQ(saw->HpTrap(), 6);
    EXPECT_EQ(level->lifeCurrent, 2);
    const float before = saw->GetObject()->Rotation();
    // The death has ended play, yet the saw must go on turning: 100 x 0.25 = 25 degrees.
    Steps(1);
    EXPECT_NEAR(saw->GetObject()->Rotation() - before, 25, 1e-3) << "still spinning";
    // Back in play; an energised contact uses up its points: the saw is smashed and the hero
    // comes through. No saw stays behind that looks deadly and does nothing.
    GameLevelManager::isPlayGame = true;
    // 50 against the 6 points left from the first contact. Lives stay at the 2 which that contact
    // left, so this one cost nothing.
    target->UndergoCollisionPlayerAttack(50);
    EXPECT_EQ(level->lifeCurrent, 2);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
    EXPECT_FALSE(saw->GetObject()->ActiveSelf());
}

class TrapRotationHeroTest : public TrapTest {};

TEST_F(TrapRotationHeroTest, AHeroFlyingIntoTheSawDies) {
    BuildHeroes(1);
    Activate(CharacterHero::HeroRed, {0, 2});
    auto* saw = PlaceTrap<TrapRotation>("templates/traps/TrapRotation.json", {1.5f, 2});
    // The wait ends at the first contact, whose damage of 1 leaves 9 points, so the saw survives
    // and the hero does not.
    ASSERT_TRUE(StepUntil([&] { return saw->HpTrap() != 10; }, 100));
    EXPECT_EQ(saw->HpTrap(), 9);
    EXPECT_EQ(level->lifeCurrent, 2);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_TRUE(saw->GetObject()->ActiveSelf());
}

TEST_F(TrapRotationHeroTest, AProtectedHeroFliesThroughTheSawUnharmed) {
    BuildHeroes(1);
    Activate(CharacterHero::HeroRed, {0, 2});
    // Protection starts before the saw is placed, so there is no step in which an unprotected hero
    // could reach it.
    pm->StartUndying(10);
    auto* saw = PlaceTrap<TrapRotation>("templates/traps/TrapRotation.json", {1.5f, 2});
    // The trap layer is not met at all while protected.
    EXPECT_FALSE(StepUntil([&] { return saw->HpTrap() != 10; }, 100));
    // Untouched points alone would also fit a hero that stopped short. Being beyond x 3, with the
    // saw at 1.5, shows that it really passed through.
    EXPECT_GT(HeroAt().x, 3);
    EXPECT_EQ(level->lifeCurrent, 3);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
}

// --- spring ----------------------------------------------------------------------------------

class TrapSpringTest : public TrapTest {
protected:
    /// A spring trigger around the hero's spot, met in the coming step.
    TrapSpring* SpringAt(eng::Vec2 at, eng::Vec2 direction, float force) {
        // A trigger does not block the hero, and at 2 x 2 around its position it overlaps from the
        // first step, so the tests know when the meeting happens.
        return TrapInCode<TrapSpring>(
            "Spring", at, {2, 2}, true,
            {{"directionSpring", {direction.x, direction.y}}, {"forceSpring", force}});
    }
};

TEST_F(TrapSpringTest, TheRedHerosVelocityBecomesTheThrow) {
    BuildHeroes(1);
    Activate(CharacterHero::HeroRed, {0, 5});
    auto* spring = SpringAt({0, 5}, {1, 2}, 3);
    // The direction is not normalised: (1, 2) x 3 = (3, 6). The throw replaces the flying speed of
    // 5; added to it, x would be 8.
    Steps(1);
    const eng::Vec2 v = Body(red_)->Velocity();
    EXPECT_FLOAT_EQ(v.x, 3);
    EXPECT_FLOAT_EQ(v.y, 6);
    // Touching a spring wears down neither side: its points and the player's lives both stay.
    EXPECT_EQ(spring->HpTrap(), 10);
    EXPECT_EQ(level->lifeCurrent, 3);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
}

TEST_F(TrapSpringTest, TheBlueHeroGetsFiftyTimesTheThrowAsAForceAddedOnce) {
    BuildHeroes(1, 0);
    Activate(CharacterHero::HeroBlue, {0, 5});
    auto* spring = SpringAt({0, 5}, {1, 2}, 3);
    eng::Rigidbody* body = Body(blue_);
    // Read from the running fixture, so the expected changes follow its step length.
    const float dt = eng::Time::fixedDeltaTime;
    const float gravity = rt->Settings().gravity.y * body->GravityScale();
    Steps(1);  // met: the force waits for the coming step
    // A velocity is kept after each of three steps, and only the differences are judged. This
    // leaves out whatever speed the hero already had when it met the spring.
    const eng::Vec2 v1 = body->Velocity();
    Steps(1);
    const eng::Vec2 v2 = body->Velocity();
    Steps(1);
    const eng::Vec2 v3 = body->Velocity();
    // (1, 2) x 3 x 50 = (150, 300) on a body of mass 1, for one step.
    EXPECT_NEAR(v2.x - v1.x, 150 * dt / body->Mass(), 1e-3);
    // With a step of 0.02 and mass 1 the force adds 300 x 0.02 = 6 upwards. Gravity acts in the
    // same step and has to be counted in.
    EXPECT_NEAR(v2.y - v1.y, (300 / body->Mass() + gravity) * dt, 1e-3);
    // Only once: the next step is gravity alone.
    EXPECT_NEAR(v3.x - v2.x, 0, 1e-4);
    EXPECT_NEAR(v3.y - v2.y, gravity * dt, 1e-3);
    EXPECT_EQ(spring->HpTrap(), 10);
    EXPECT_EQ(level->lifeCurrent, 3);
}

TEST_F(TrapSpringTest, TheGreenHeroOnlyReversesItsGravityWhateverTheThrow) {
    BuildHeroes(1);
    struct Case {
        eng::Vec2 direction;
        float force;
    } cases[] = {{{0, 1}, 10}, {{3, -1}, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        // In mid-air, before any floor contact.
        eng::Object* hero = Activate(CharacterHero::HeroGreen, {0, 5});
        // The spring reverses gravity, so without this the second case would start at -2 and be
        // turned back to 2. Both cases expect to go from 2 to -2.
        green_->ResetHeroGreen();
        auto* spring = SpringAt({0, 5}, c.direction, c.force);
        Steps(1);
        EXPECT_FLOAT_EQ(Body(green_)->GravityScale(), -2);
        EXPECT_LT(hero->LocalScale().y, 0);
        // The second case's throw would be (1.5, -0.5). An x of 0, and the same y of 2 in both
        // cases, show that neither direction nor force reaches this hero.
        EXPECT_FLOAT_EQ(Body(green_)->Velocity().x, 0);
        EXPECT_FLOAT_EQ(Body(green_)->Velocity().y, 2);
        EXPECT_EQ(spring->HpTrap(), 10);
        EXPECT_EQ(level->lifeCurrent, 3);
        // Out of the way before the next case puts its own spring at the same spot.
        spring->GetObject()->SetActive(false);
    }
}

TEST_F(TrapSpringTest, WithNoActiveHeroNothingHappens) {
    BuildHeroes(1);
    // Far away from the heroes, so the only contact is the one called directly below.
    auto* spring = SpringAt({100, 100}, {0, 1}, 10);
    // The point of the test: if a hero were active, the contact would be a normal throw.
    ASSERT_EQ(pm->characterHero, CharacterHero::Null);
    const eng::Vec2 before[] = {Body(red_)->Velocity(), Body(blue_)->Velocity(),
                                Body(green_)->Velocity()};
    IUndergoPlayerAttack* target = spring;
    target->UndergoCollisionPlayerAttack(10);
    EXPECT_EQ(Body(red_)->Velocity(), before[0]);
    EXPECT_EQ(Body(blue_)->Velocity(), before[1]);
    EXPECT_EQ(Body(green_)->Velocity(), before[2]);
    // The green hero answers a spring by turning its gravity, not its velocity alone, so the scale
    // must be checked too.
    EXPECT_FLOAT_EQ(Body(green_)->GravityScale(), 2);
    EXPECT_EQ(spring->HpTrap(), 10);
}

TEST_F(TrapSpringTest, BulletsDoNothingButStillExplodeOnIt) {
    BuildHeroes(1);
    auto* spring = PlaceTrap<TrapSpring>("templates/traps/TrapSpring.json", {3, 0});
    // The damage of 50 is five times the spring's points, so the full 10 afterwards cannot come
    // from a weak shot.
    PlayerBulletManager* bullet = Shoot({0, -0.2f}, {1, 0}, 10, 50);
    ASSERT_TRUE(StepUntil([&] { return !bullet->GetObject()->ActiveSelf(); }, 50));
    EXPECT_LT(bullet->GetObject()->Position().x, 3);  // ended on the spring, not by age
    EXPECT_EQ(spring->HpTrap(), 10);
    EXPECT_TRUE(spring->GetObject()->ActiveSelf());
}

TEST_F(TrapSpringTest, TheShippedSpringSendsALandingBlueHeroBackUp) {
    BuildHeroes(1, 0);
    auto* spring = PlaceTrap<TrapSpring>("templates/traps/TrapSpring.json", {0, 0});
    eng::Object* hero = Activate(CharacterHero::HeroBlue, {0, 1.5f});
    // A falling hero has a negative y velocity, so rising faster than 1 means that the spring has
    // thrown it.
    ASSERT_TRUE(StepUntil([&] { return Body(blue_)->Velocity().y > 1; }, 100));
    float highest = hero->Position().y;
    // The peak is followed step by step, because after about a second the hero may already be on
    // its way down.
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        highest = std::max(highest, hero->Position().y);
    }
    // Higher than the 1.5 it was dropped from, so the spring added height and did not merely
    // return the fall.
    EXPECT_GT(highest, 2);
    EXPECT_EQ(spring->HpTrap(), 10);
    EXPECT_EQ(level->lifeCurrent, 3);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
}

TEST_F(TrapSpringTest, TheRedHeroSlowsBackToItsFlyingSpeedAfterTheThrow) {
    BuildHeroes(1, 4);  // flying speed 4
    // High up, so that the whole second of slowing down passes in the air without meeting a floor.
    Activate(CharacterHero::HeroRed, {0, 50});
    SpringAt({0, 50}, {2, 3}, 4);
    Steps(1);
    ASSERT_FLOAT_EQ(Body(red_)->Velocity().x, 8);
    ASSERT_FLOAT_EQ(Body(red_)->Velocity().y, 12);
    // 4 units per second every second: 0.08 a step, for 50 steps, never below the target.
    for (int i = 1; i <= 50; ++i) {
        // The hero stays inside the spring's area for the first few of these steps. A throw
        // repeated there would set x back to 8 and fail at once.
        Steps(1);
        ASSERT_NEAR(Body(red_)->Velocity().x, 8 - 0.08f * i, 1e-3f) << "step " << i;
    }
    for (int i = 0; i < 3; ++i) {
        // After 50 steps 8 - 50 x 0.08 has reached 4; three more steps must hold that speed and
        // not sink below it.
        Steps(1);
        EXPECT_FLOAT_EQ(Body(red_)->Velocity().x, 4);
    }
}

}  // namespace
}  // namespace traptest
