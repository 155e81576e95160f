/*
 * Checks the blue hero as a runner that jumps only off the floor, from its derived speeds to its
 * shots. OnFloor leaves it ready to jump; the tests then drive it through button events, the hub
 * or its own calls, and read the results from its body, animator and getters. Some outcomes appear
 * only after a step, so the Steps calls between action and check matter. A leg marker over the
 * floor layer decides both whether it may jump and whether it shows the air pose.
 */
#include <gtest/gtest.h>

#include "HeroTestSupport.h"
#include "engine/physics/Physics.h"
#include "game/player/bullets/BulletHeroBlue.h"
#include "game/player/heroes/HeroBlueManager.h"

namespace {

using herotest::HeroTest;

class BlueHeroTest : public HeroTest {
protected:
    /// The blue hero standing on a floor whose surface is at height 0.
    void OnFloor(float forceJump = 9) {
        BuildPlayer(10, {.blue = {{"forceJump", forceJump}}});
        FloorAt(0);
        Activate(CharacterHero::HeroBlue, {0, 0.45f});
        // The leg check has to run before IsJump() reports the floor, so the hero is stepped
        // before a test presses jump.
        Steps(2);
    }
    bool LegOnFloor() {
        return eng::Physics::OverlapPoint(Child(blue_, "CheckPointLeg")->Position().xy(),
                                          LayerManager::iLayerMaskFloor) != nullptr;
    }
};

// Only the running speed comes from the level speed, 10 × 0.9 = 9. The jump force is the
// configured 9 and matches it by coincidence.
TEST_F(BlueHeroTest, SpeedsDeriveFromTheLevelSpeed) {
    BuildPlayer(10, {.blue = {{"forceJump", 9}}});
    EXPECT_FLOAT_EQ(blue_->SpeedMoveLand(), 9);
    EXPECT_FLOAT_EQ(blue_->SpeedMoveLandCurrent(), 9);
    EXPECT_FLOAT_EQ(blue_->ForceJumpCurrent(), 9);
}

TEST_F(BlueHeroTest, JumpOnTheFloorSetsTheVerticalSpeedKeepingTheHorizontal) {
    OnFloor(9);
    ASSERT_TRUE(blue_->IsJump());
    ASSERT_FALSE(Anim(blue_)->GetBool("isJump"));
    Body(blue_)->SetVelocity({1.5f, 0});
    control->EventButtonJump();
    EXPECT_EQ(Body(blue_)->Velocity(), eng::Vec2(1.5f, 9));
    EXPECT_TRUE(blue_->IsJump());  // no flag is cleared by the jump itself

    // The air pose follows the leg marker, frame by frame, from the first frame it is off.
    bool leftTheFloor = false;
    for (int frame = 0; frame < 40; ++frame) {
        Steps(1);
        const bool onFloor = LegOnFloor();
        ASSERT_EQ(Anim(blue_)->GetBool("isJump"), !onFloor) << "frame " << frame;
        ASSERT_EQ(blue_->IsJump(), onFloor) << "frame " << frame;
        leftTheFloor = leftTheFloor || !onFloor;
    }
    // Without this the loop would also pass for a hero that never left the floor.
    EXPECT_TRUE(leftTheFloor);
}

TEST_F(BlueHeroTest, JumpOverEmptySpaceDoesNothingEvenAgainstAWall) {
    BuildPlayer(10, {.blue = {{"forceJump", 9}}});
    Activate(CharacterHero::HeroBlue, {0, 5});
    Block("Wall", {0.85f, 5}, {1, 4}, "Wall");  // touching the hero's right side
    Steps(2);
    ASSERT_FALSE(blue_->IsJump());
    EXPECT_TRUE(Anim(blue_)->GetBool("isJump"));
    // The hero may already be falling after two steps, so the speed is compared with this reading
    // and not with 0.
    const float vy = Body(blue_)->Velocity().y;
    control->EventButtonJump();
    EXPECT_FLOAT_EQ(Body(blue_)->Velocity().y, vy);
}

TEST_F(BlueHeroTest, EnergyMultipliesTheJumpAndItsEndRestoresIt) {
    OnFloor(9);
    pm->PlayerEatEnergy(5, 2);
    EXPECT_FLOAT_EQ(blue_->ForceJumpCurrent(), 18);
    EXPECT_FLOAT_EQ(blue_->SpeedMoveLandCurrent(), 18);
    EXPECT_TRUE(Child(blue_, "EffectEnergy")->ActiveSelf());
    // The jump uses the multiplied force, 9 × 2 = 18, not the configured one.
    control->EventButtonJump();
    EXPECT_FLOAT_EQ(Body(blue_)->Velocity().y, 18);

    pm->ChangeHero(CharacterHero::HeroRed);  // the outgoing hero drops its energy effect
    EXPECT_FLOAT_EQ(blue_->ForceJumpCurrent(), 9);
    EXPECT_FLOAT_EQ(blue_->SpeedMoveLandCurrent(), 9);
    EXPECT_FALSE(Child(blue_, "EffectEnergy")->ActiveSelf());
}

// The target drops to 9 × 0.5 = 4.5, yet the speed stays at 9: a hero above its target is not
// pulled down to it.
TEST_F(BlueHeroTest, EnergyBelowOneDoesNotSlowAHeroAtItsNormalSpeed) {
    OnFloor();
    Steps(60);
    ASSERT_FLOAT_EQ(blue_->SpeedMove(), 9);
    pm->PlayerEatEnergy(5, 0.5f);
    EXPECT_FLOAT_EQ(blue_->SpeedMoveLandCurrent(), 4.5f);
    Steps(10);
    EXPECT_FLOAT_EQ(blue_->SpeedMove(), 9);
}

TEST_F(BlueHeroTest, VelocityMakesTheHorizontalPartRunningSpeed) {
    OnFloor();
    blue_->Velocity({3, 4});
    EXPECT_EQ(Body(blue_)->Velocity(), eng::Vec2(0, 4));
    EXPECT_FLOAT_EQ(blue_->SpeedMove(), 3);
}

// The force changes the velocity only when the body is stepped. Gravity counts twice for this
// hero, so one step gives (1000 - 19.62) × 0.02, about 19.6.
TEST_F(BlueHeroTest, SpringForceActsInTheComingStep) {
    OnFloor();
    const float dt = 0.02f;
    blue_->AddForce({0, 50 * 20});  // a spring of strength 20 straight up, mass 1
    Steps(1);
    EXPECT_NEAR(Body(blue_)->Velocity().y, (1000 - 2 * 9.81f) * dt, 0.05f);
}

TEST_F(BlueHeroTest, RevivalKeepsTheRunningSpeed) {
    OnFloor();
    Steps(60);
    ASSERT_FLOAT_EQ(blue_->SpeedMove(), 9);
    blue_->PlayerDied();
    EXPECT_TRUE(Anim(blue_)->GetBool("isDied"));
    // The flag is set at once, but the animator needs steps to reach the Died state.
    Steps(3);
    EXPECT_TRUE(Anim(blue_)->IsInState("Died"));
    pm->ResetAnimationHero();
    EXPECT_FALSE(Anim(blue_)->GetBool("isDied"));
    EXPECT_EQ(Body(blue_)->Type(), eng::BodyType::Dynamic);
    EXPECT_FLOAT_EQ(blue_->SpeedMove(), 9);
}

TEST_F(BlueHeroTest, ParkedBlueGoesOnCheckingItsLegUntilTheNextLevelStart) {
    OnFloor();
    ASSERT_TRUE(blue_->IsJump());
    pm->ChangeHero(CharacterHero::HeroRed);  // blue parked at the manager, over nothing
    Steps(2);
    EXPECT_FALSE(blue_->IsJump());
    EXPECT_TRUE(Anim(blue_)->GetBool("isJump"));
    pm->ResetPlayer();
    // The block's top is at -0.95 + 0.5 = -0.45, under the parked leg, so a check that was still
    // running would turn IsJump() true.
    Block("Under the park", {-500, -0.95f}, {4, 1});
    Steps(2);
    EXPECT_FALSE(blue_->IsJump());  // the frame callback is gone
}

TEST_F(BlueHeroTest, ShotTakesFromTheBlueStockOnly) {
    OnFloor();
    game->gameData.bulletHeroBlue = 1;
    control->EventButtonAttack();
    // The bullet does not have to appear on the press itself, so the loop waits up to 30 frames
    // for it.
    for (int frame = 0; frame < 30 && !blue_->ObjBulletIns(); ++frame) Steps(1);
    ASSERT_NE(blue_->ObjBulletIns(), nullptr);
    EXPECT_NE(blue_->ObjBulletIns()->GetComponent<BulletHeroBlue>(), nullptr);
    EXPECT_EQ(game->gameData.bulletHeroBlue, 0);
    EXPECT_EQ(game->gameData.bulletHeroRed, 5);
    EXPECT_EQ(game->gameData.bulletHeroGreen, 5);
}

}  // namespace
