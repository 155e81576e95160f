// The bomb's single blast and the missile's flight: what each does to the player, its
// explosion animation, its sound and how it is hidden; when the missile flies and when it
// parks.
#include "HazardTestSupport.h"
#include "game/hazards/TrapBomb.h"
#include "game/hazards/TrapBulletMoveLeft.h"

namespace hazardtest {
namespace {

constexpr const char* kExplosionSound = "audio/sfx/explosion.wav";

class HazardBombTest : public HazardTest {
protected:
    // The bomb stands on the path of a hero who starts at x = 0. Each override names a component
    // by its type and gives the fields to replace. A failed ASSERT in here only leaves this
    // helper, so callers must check HasFatalFailure before using the pointers.
    void StartWithBomb(Json overrides = Json::array()) {
        StartLevel(CharacterHero::HeroBlue, 0, {Hazard("Bomb", "Bomb", {5, 0.45f}, overrides)});
        if (HasFatalFailure()) return;
        bombObject = Find("Bomb");
        ASSERT_NE(bombObject, nullptr);
        bomb = bombObject->GetComponent<TrapBomb>();
        animator = bombObject->GetComponent<eng::Animator>();
        ASSERT_TRUE(bomb && animator);
    }
    eng::Object* bombObject = nullptr;
    TrapBomb* bomb = nullptr;
    eng::Animator* animator = nullptr;
};

TEST_F(HazardBombTest, GoesOffAtTheHerosEntryAndHidesWhenItsExplosionEnds) {
    StartWithBomb();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(bomb->Armed());
    EXPECT_EQ(animator->CurrentStateName(), "Fuse");
    // Stops at the very step that costs the life, so the checks below see the state the blast
    // leaves at once.
    ASSERT_TRUE(StepUntil([&] { return Lives() < 3; }, 300));
    EXPECT_EQ(Lives(), 2);
    EXPECT_FALSE(bomb->Armed()) << "its collider is off";
    EXPECT_TRUE(animator->GetBool("isExplosion"));
    EXPECT_EQ(SourcesPlaying(kExplosionSound), 1);
    EXPECT_TRUE(bombObject->ActiveSelf()) << "it stays for its explosion";
    Step(2);
    EXPECT_EQ(animator->CurrentStateName(), "Explosion");
    // Five frames at 15 a second, then the clip's end event hides it.
    int frames = 0;
    // The count grows only while the bomb is still visible. Passing 40 also ends the wait, so a
    // bomb that stays is reported by the next line and not by this one.
    ASSERT_TRUE(StepUntil([&] { return !bombObject->ActiveSelf() || ++frames > 40; }, 60));
    EXPECT_FALSE(bombObject->ActiveSelf());
    // Five frames at 15 a second last 0.333 seconds. With steps of 0.02 seconds, 14 to 19 counted
    // steps pass; the margin also takes in the two steps made before counting.
    EXPECT_NEAR(frames * eng::Time::fixedDeltaTime, 1 / 3.0f, 0.06f);
}

TEST_F(HazardBombTest, NoLongerReactsDuringItsExplosion) {
    // A slow explosion outlasts the death, the revival and its protection.
    StartWithBomb({{{"type", "Animator"}, {"speed", 0.05}}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return Lives() < 3; }, 300));
    // Both conditions matter: while play is stopped or the hero is protected, an unchanged life
    // count would prove nothing about the bomb.
    ASSERT_TRUE(StepUntil([&] { return GameLevelManager::isPlayGame && !Protected(); }, 300));
    // The bomb must still be there and exploding, or putting the hero on it would test nothing.
    ASSERT_TRUE(bombObject->ActiveSelf());
    ASSERT_EQ(animator->CurrentStateName(), "Explosion");

    heroObject->SetPosition(bombObject->Position());
    Step(10);
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(SourcesPlaying(kExplosionSound), 0) << "the sound played once and is over";
}

TEST_F(HazardBombTest, WithoutItsSoundItStillGoesOff) {
    // A null clip replaces the template's sound; the life, the disarming and the hiding must not
    // depend on it.
    StartWithBomb({{{"type", "TrapBomb"}, {"acBombExplosion", nullptr}}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return Lives() < 3; }, 300));
    EXPECT_FALSE(bomb->Armed());
    EXPECT_EQ(SourcesPlaying(kExplosionSound), 0);
    ASSERT_TRUE(StepUntil([&] { return !bombObject->ActiveSelf(); }, 60));
}

class HazardMissileTest : public HazardTest {
protected:
    // Null when either the object or its component is missing, so the tests assert on the result
    // before using it.
    TrapBulletMoveLeft* Missile(const char* name) {
        eng::Object* o = Find(name);
        return o ? o->GetComponent<TrapBulletMoveLeft>() : nullptr;
    }
};

TEST_F(HazardMissileTest, WaitsOffScreenThenFliesLeftFromTheStepAfterItIsSeen) {
    StartLevel(CharacterHero::HeroBlue, 0, {Hazard("Missile", "Missile", {30, 0.45f})});
    if (HasFatalFailure()) return;
    TrapBulletMoveLeft* missile = Missile("Missile");
    ASSERT_NE(missile, nullptr);
    eng::Object* o = missile->GetObject();

    ASSERT_TRUE(StepUntil(
        [&] {
            // Checked at each evaluation, including the one that first finds IsMove true: being
            // seen sets the flag, but the position changes only from the following step.
            EXPECT_FLOAT_EQ(o->Position().x, 30) << "parked while off screen";
            return missile->IsMove();
        },
        600));
    const float heroX = heroObject->Position().x;
    EXPECT_GT(heroX, 15) << "seen only once the camera has come near";
    EXPECT_FLOAT_EQ(o->Position().x, 30);
    Step();
    // Four units a second over one step of 0.02 seconds is 0.08, so x goes from 30 to 29.92.
    EXPECT_FLOAT_EQ(o->Position().x, 30 - 4 * eng::Time::fixedDeltaTime);

    ASSERT_TRUE(StepUntil([&] { return Lives() < 3; }, 300));
    EXPECT_FALSE(o->GetComponent<eng::Collider>()->Enabled());
    EXPECT_TRUE(o->GetComponent<eng::Animator>()->GetBool("isExplosion"));
    EXPECT_EQ(SourcesPlaying(kExplosionSound), 1);
    ASSERT_TRUE(StepUntil([&] { return !o->ActiveSelf(); }, 60)) << "hidden by its explosion";
    // Looked at again after the explosion, since the missile must take one life and no more.
    EXPECT_EQ(Lives(), 2);
}

TEST_F(HazardMissileTest, ParksAgainWhenItScrollsOutOfView) {
    // Slow and high above the hero's path: the hero outruns it and the view leaves it behind.
    StartLevel(CharacterHero::HeroBlue, 0,
               {Hazard("Missile", "Missile", {13, 4},
                       {{{"type", "TrapBulletMoveLeft"}, {"speedMove", 0.5}}})});
    if (HasFatalFailure()) return;
    TrapBulletMoveLeft* missile = Missile("Missile");
    ASSERT_NE(missile, nullptr);
    eng::Object* o = missile->GetObject();
    // It has to be flying first; a missile not yet seen is not moving either, and would satisfy
    // the next wait at once.
    ASSERT_TRUE(StepUntil([&] { return missile->IsMove(); }, 300));
    ASSERT_TRUE(StepUntil([&] { return !missile->IsMove(); }, 1500));
    EXPECT_LT(o->Position().x, 13) << "it flew while seen";
    const float parkedAt = o->Position().x;
    EXPECT_LT(parkedAt, heroObject->Position().x - 6) << "out of view on the left";
    // One second at 0.5 units a second would shift a flying missile by half a unit, so an
    // unchanged x shows that it is parked. It stays active, unlike one that has exploded.
    Step(50);
    EXPECT_FLOAT_EQ(o->Position().x, parkedAt);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(Lives(), 3);
}

}  // namespace
}  // namespace hazardtest
