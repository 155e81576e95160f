/*
 * Drives the green hero, whose jump button reverses gravity instead of adding height, through
 * button presses, spring calls, death, parking and shooting. A switch shows in three places at
 * once: the sign of the body's gravity scale, the sign of the object's y scale, and a vertical
 * speed of 2 towards the new side. Most tests start from OnFloor, because the button works only
 * after a floor contact has been made; the spring, called through AddForce, needs none. Physics
 * advances only inside Steps, so values checked right after a press are the switch's own.
 */
#include <gtest/gtest.h>

#include "HeroTestSupport.h"
#include "game/player/bullets/BulletHeroGreen.h"
#include "game/player/heroes/HeroGreenManager.h"

namespace {

using herotest::HeroTest;

class GreenHeroTest : public HeroTest {
protected:
    void SetUp() override {
        // Must come first: BuildPlayer uses the runtime, loader and managers created there.
        HeroTest::SetUp();
        BuildPlayer(10);
    }
    eng::Object* Hero() { return green_->GetObject(); }
    float Gravity() { return Body(green_)->GravityScale(); }
    float ScaleY() { return Hero()->LocalScale().y; }
    /// Active and standing on a floor whose surface is at height 0, switch allowed.
    void OnFloor() {
        // The floor is kept between calls, so a test that loops over cases does not stack a second
        // one.
        if (!floor) floor = FloorAt(0);
        Activate(CharacterHero::HeroGreen, {0, 0.45f});
        // Height 0.45 is half of the 0.9 box, so the hero starts touching; the steps let physics
        // report the contact that allows the switch.
        Steps(3);
        ASSERT_TRUE(green_->IsButtonJump());
    }
    eng::Object* floor = nullptr;
};

TEST_F(GreenHeroTest, JumpDoesNothingUntilTheHeroHasTouchedTheFloor) {
    FloorAt(0);
    Activate(CharacterHero::HeroGreen, {0, 2});
    ASSERT_FALSE(green_->IsButtonJump());
    control->EventButtonJump();
    EXPECT_FLOAT_EQ(Gravity(), 2);
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        // Checked before the press: once the contact has come, another press would really switch
        // and fail the gravity check.
        if (green_->IsButtonJump()) break;
        // Within reach of the floor while still falling onto it: no switch yet.
        control->EventButtonJump();
        ASSERT_FLOAT_EQ(Gravity(), 2) << "step " << i;
    }
    EXPECT_TRUE(green_->IsButtonJump());
    EXPECT_LT(Hero()->Position().y, 0.5f);
}

TEST_F(GreenHeroTest, SwitchOnTheFloorSendsTheHeroUpsideDownTowardsTheSky) {
    OnFloor();
    Hero()->SetLocalScale({1.25f, 1.25f});
    control->EventButtonJump();
    EXPECT_FLOAT_EQ(Gravity(), -2);
    // Only the sign of y changes; the size 1.25 is kept.
    EXPECT_EQ(Hero()->LocalScale(), eng::Vec2(1.25f, -1.25f));
    EXPECT_EQ(Body(green_)->Velocity(), eng::Vec2(0, 2));
    EXPECT_TRUE(green_->IsButtonJump());  // stays allowed until the next reset
    // No ceiling: it keeps falling upwards, faster and faster.
    float y = Hero()->Position().y, vy = 2;
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        ASSERT_GT(Hero()->Position().y, y);
        ASSERT_GT(Body(green_)->Velocity().y, vy);
        y = Hero()->Position().y;
        vy = Body(green_)->Velocity().y;
    }
}

TEST_F(GreenHeroTest, SecondPressTurnsBackOnlyWhenTheOtherSurfaceIsNear) {
    struct Case {
        const char* what;
        float ceiling;  // lower surface of the ceiling
        // Its sign also gives the expected y scale and velocity: 2 means upright and moving at -2,
        // while -2 means still flipped with the first press's 2.
        float gravityAfter;
    } cases[] = {{"ceiling 0.85 above the centre: back at once", 1.3f, 2},
                 {"ceiling far: nothing", 4, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Object* ceiling = CeilingAt(c.ceiling);
        OnFloor();
        control->EventButtonJump();
        ASSERT_FLOAT_EQ(Gravity(), -2);
        // No step runs between the presses, so the hero is still at 0.45. The floor it is leaving
        // is right there, yet the far case stays flipped: only the surface on the side it falls
        // towards counts.
        control->EventButtonJump();
        EXPECT_FLOAT_EQ(Gravity(), c.gravityAfter);
        EXPECT_EQ(ScaleY() > 0, c.gravityAfter > 0);
        EXPECT_EQ(Body(green_)->Velocity(), eng::Vec2(0, c.gravityAfter > 0 ? -2.0f : 2.0f));
        // Left in place, the low ceiling would also turn the hero back in the second case.
        rt->RemoveImmediate(ceiling);
        // Leaving green makes the next OnFloor a fresh activation, which restores gravity 2 and
        // the upright pose.
        pm->ChangeHero(CharacterHero::HeroRed);
    }
}

TEST_F(GreenHeroTest, RunsOnTheCeilingAndSwitchesBackFromIt) {
    CeilingAt(3);
    OnFloor();
    control->EventButtonJump();
    Steps(60);
    EXPECT_NEAR(Hero()->Position().y, 3 - 0.45f, 0.02f);  // standing on the ceiling
    control->EventButtonJump();
    EXPECT_FLOAT_EQ(Gravity(), 2);
    EXPECT_GT(ScaleY(), 0);
    EXPECT_EQ(Body(green_)->Velocity(), eng::Vec2(0, -2));
    Steps(60);
    EXPECT_NEAR(Hero()->Position().y, 0.45f, 0.02f);
}

TEST_F(GreenHeroTest, CeilingOffTheFloorLayerCannotBeSwitchedAwayFrom) {
    CeilingAt(3, "Wall");
    OnFloor();
    green_->AddForce({0, 0});  // the spring: up to the wall above
    Steps(60);
    ASSERT_NEAR(Hero()->Position().y, 3 - 0.45f, 0.02f);
    // The floor contact already allowed the button, so it is the ceiling's layer that stops this
    // switch.
    control->EventButtonJump();
    EXPECT_FLOAT_EQ(Gravity(), -2);
    EXPECT_LT(ScaleY(), 0);
}

TEST_F(GreenHeroTest, SpringReversesGravityInMidAirBeforeAnyFloorContact) {
    Activate(CharacterHero::HeroGreen, {0, 5});
    ASSERT_FALSE(green_->IsButtonJump());
    // Both components are replaced by the switch: (3, -1) becomes (0, 2), with nothing added up.
    Body(green_)->SetVelocity({3, -1});
    green_->AddForce({0, 1000});  // the force itself plays no part
    EXPECT_FLOAT_EQ(Gravity(), -2);
    EXPECT_LT(ScaleY(), 0);
    EXPECT_EQ(Body(green_)->Velocity(), eng::Vec2(0, 2));
    green_->AddForce({0, 0});
    EXPECT_FLOAT_EQ(Gravity(), 2);
    EXPECT_GT(ScaleY(), 0);
    EXPECT_EQ(Body(green_)->Velocity(), eng::Vec2(0, -2));
}

TEST_F(GreenHeroTest, ZeroGravityIsNeverSwitched) {
    OnFloor();
    // The floor contact is already made, so the zero scale alone is what holds back both the
    // button and the spring.
    Body(green_)->SetGravityScale(0);
    control->EventButtonJump();
    green_->AddForce({0, 0});
    EXPECT_FLOAT_EQ(Gravity(), 0);
    EXPECT_GT(ScaleY(), 0);
}

TEST_F(GreenHeroTest, DyingOnTheCeilingFallsUprightAndRevivesStillOnTheFloor) {
    CeilingAt(3);
    OnFloor();
    Steps(30);
    // A running speed above 0 here gives meaning to the later check that the revival sets it to 0.
    ASSERT_GT(green_->SpeedMove(), 0);
    control->EventButtonJump();
    Steps(60);
    ASSERT_LT(ScaleY(), 0);

    green_->PlayerDied();
    EXPECT_FLOAT_EQ(Gravity(), 2);
    EXPECT_GT(ScaleY(), 0);
    EXPECT_TRUE(Anim(green_)->GetBool("isDied"));
    GameLevelManager::isPlayGame = false;  // as the level state stops play at a death
    Steps(60);
    EXPECT_NEAR(Hero()->Position().y, 0.45f, 0.02f);
    EXPECT_TRUE(Anim(green_)->IsInState("Died"));

    GameLevelManager::isPlayGame = true;
    pm->ResetAnimationHero();
    EXPECT_FLOAT_EQ(Gravity(), 2);
    EXPECT_GT(ScaleY(), 0);
    EXPECT_FLOAT_EQ(green_->SpeedMove(), 0);
    // The reset withdraws the permission even though the hero is standing on the floor.
    EXPECT_FALSE(green_->IsButtonJump());
    EXPECT_FALSE(Anim(green_)->GetBool("isDied"));
    EXPECT_EQ(Body(green_)->Type(), eng::BodyType::Dynamic);
}

TEST_F(GreenHeroTest, ParkedUprightWithUnitScaleButItsGravityKept) {
    OnFloor();
    Hero()->SetLocalScale({1.5f, 1.5f});
    control->EventButtonJump();
    pm->ChangeHero(CharacterHero::HeroBlue);
    EXPECT_EQ(Hero()->LocalScale(), eng::Vec2(1, 1));
    // Parking resets the scale from (1.5, -1.5) to (1, 1) but leaves gravity reversed; becoming
    // active again is what turns it back to 2.
    EXPECT_FLOAT_EQ(Gravity(), -2);
    EXPECT_EQ(Body(green_)->Type(), eng::BodyType::Static);
    pm->ChangeHero(CharacterHero::HeroGreen);
    EXPECT_FLOAT_EQ(Gravity(), 2);
    EXPECT_FALSE(green_->IsButtonJump());
}

TEST_F(GreenHeroTest, EnergyRaisesOnlyTheRunningTarget) {
    OnFloor();
    pm->PlayerEatEnergy(5, 1.5f);
    // An entry speed of 10 gives a running target of 9, and 9 * 1.5 = 13.5.
    EXPECT_FLOAT_EQ(green_->SpeedMoveLandCurrent(), 13.5f);
    EXPECT_TRUE(Child(green_, "EffectEnergy")->ActiveSelf());
    control->EventButtonJump();
    EXPECT_FLOAT_EQ(Gravity(), -2);
    EXPECT_EQ(Body(green_)->Velocity(), eng::Vec2(0, 2));
}

TEST_F(GreenHeroTest, ShotFromTheGreenStock) {
    OnFloor();
    game->gameData.bulletHeroGreen = 3;
    control->EventButtonAttack();
    // The bullet appears some frames after the press, so the loop waits up to 30 frames and stops
    // at the first shot, when the stock has gone from 3 to 2.
    for (int frame = 0; frame < 30 && !green_->ObjBulletIns(); ++frame) Steps(1);
    ASSERT_NE(green_->ObjBulletIns(), nullptr);
    EXPECT_NE(green_->ObjBulletIns()->GetComponent<BulletHeroGreen>(), nullptr);
    EXPECT_EQ(game->gameData.bulletHeroGreen, 2);
}

}  // namespace
