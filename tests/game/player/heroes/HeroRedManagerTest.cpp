#include <gtest/gtest.h>

#include <vector>

#include "HeroTestSupport.h"
#include "game/player/bullets/BulletHeroRed.h"
#include "game/player/heroes/HeroRedManager.h"

namespace {

using herotest::HeroTest;
using herotest::Json;
using herotest::QuarterStepTest;

constexpr float kGravity = 9.81f;  // the shipped project's, body gravity scale 1 and mass 1

using RedHeroQuarterStepTest = QuarterStepTest;
using RedHeroTest = HeroTest;

TEST_F(RedHeroQuarterStepTest, SpeedFromRestReachesTheTargetInFourStepsAndStays) {
    BuildPlayer(4);
    ASSERT_FLOAT_EQ(red_->SpeedFlyDefault(), 4);
    ASSERT_FLOAT_EQ(red_->SpeedFlyCurrent(), 4);
    Activate(CharacterHero::HeroRed, {0, 10});
    std::vector<float> speeds;
    for (int i = 0; i < 6; ++i) {
        Steps(1);
        speeds.push_back(Body(red_)->Velocity().x);
    }
    EXPECT_EQ(speeds, (std::vector<float>{1, 2, 3, 4, 4, 4}));
}

TEST_F(RedHeroQuarterStepTest, EnergyRaisesTheTargetAndItsEndBringsTheSpeedBack) {
    BuildPlayer(4);
    Activate(CharacterHero::HeroRed, {0, 10});
    eng::Object* effect = Child(red_, "EffectEnergy");
    ASSERT_FALSE(effect->ActiveSelf());
    // 1.1 seconds of energy run out in the fifth step (the time must go below 0).
    pm->PlayerEatEnergy(1.1f, 1.5f);
    EXPECT_FLOAT_EQ(red_->SpeedFlyCurrent(), 6);
    EXPECT_TRUE(effect->ActiveSelf());
    std::vector<float> speeds;
    for (int i = 0; i < 7; ++i) {
        Steps(1);
        speeds.push_back(Body(red_)->Velocity().x);
    }
    // Up by 6 per second towards 6, then down by 4 per second back to 4.
    EXPECT_EQ(speeds, (std::vector<float>{1.5f, 3, 4.5f, 6, 5, 4, 4}));
    EXPECT_FLOAT_EQ(red_->SpeedFlyCurrent(), 4);
    EXPECT_FALSE(effect->ActiveSelf());
}

TEST_F(RedHeroQuarterStepTest, NothingMovesTheHeroWhilePlayIsStopped) {
    BuildPlayer(4);
    Activate(CharacterHero::HeroRed, {0, 10});
    GameLevelManager::isPlayGame = false;
    Steps(3);
    EXPECT_FLOAT_EQ(Body(red_)->Velocity().x, 0);
}

TEST_F(RedHeroTest, SpringSlowsTheHeroBackToItsTargetAtItsOwnRate) {
    BuildPlayer(4);
    Activate(CharacterHero::HeroRed, {0, 20});
    Steps(5);  // 0.4 of speed so far
    red_->Velocity({8, 12});
    float before = 8;
    for (int i = 1; i <= 50; ++i) {
        Steps(1);
        const float vx = Body(red_)->Velocity().x;
        ASSERT_NEAR(vx, 8 - 0.08f * i, 1e-3f) << "step " << i;
        ASSERT_LT(vx, before);
        before = vx;
    }
    // Never below the target: the next step lands on it exactly, and it stays there.
    for (int i = 0; i < 3; ++i) {
        Steps(1);
        EXPECT_EQ(Body(red_)->Velocity().x, 4);
    }
}

// The vertical speed after one step from a falling speed of -3, by what the probes find.
struct ProbeCase {
    const char* what;
    float floorBelow;  // the floor's surface this far below the hero's centre (0: none)
    float ceilingAbove;
    float startVy;
    float expectedVy;
};

TEST_F(RedHeroTest, FloorAndCeilingProbesSetTheVerticalMotion) {
    const float dt = 0.02f;
    const ProbeCase cases[] = {
        {"floor 0.5 below: falling cut, hover push", 0.5f, 0, -3, (10 - kGravity) * dt},
        {"floor 1.5 below: lift", 1.5f, 0, -3, -3 + (8 - kGravity) * dt},
        {"open air: lift", 0, 0, -3, -3 + (8 - kGravity) * dt},
        {"ceiling 0.8 above: rising stopped", 0, 0.8f, 3, (8 - kGravity) * dt},
        {"ceiling 1.5 above: rising goes on", 0, 1.5f, 3, 3 + (8 - kGravity) * dt},
    };
    BuildPlayer(0);
    Activate(CharacterHero::HeroRed, {0, 0});
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<eng::Object*> blocks;
        if (c.floorBelow > 0) blocks.push_back(FloorAt(10 - c.floorBelow));
        if (c.ceilingAbove > 0) blocks.push_back(CeilingAt(10 + c.ceilingAbove));
        pm->tfHeroPlay->SetPosition(eng::Vec3(0, 10, 0));
        red_->Velocity({0, c.startVy});
        Steps(1);
        EXPECT_NEAR(Body(red_)->Velocity().y, c.expectedVy, 1e-4f);
        for (eng::Object* b : blocks) rt->RemoveImmediate(b);
    }
}

TEST_F(RedHeroTest, OneFlapAtATimeThroughTheJumpAnimation) {
    BuildPlayer(0, {.red = {{"forceJump", 5}}});
    Activate(CharacterHero::HeroRed, {0, 10});
    ASSERT_TRUE(red_->IsButtonJump());
    control->EventButtonJump();
    EXPECT_TRUE(Anim(red_)->GetBool("isJump"));
    EXPECT_FALSE(red_->IsButtonJump());
    control->EventButtonJump();  // ignored: the flap is running

    // The clip gives the flap once, and allows the next one only at its end.
    int flaps = 0;
    float previousVy = Body(red_)->Velocity().y;
    for (int frame = 0; frame < 40 && !red_->IsButtonJump(); ++frame) {
        Steps(1);
        const float vy = Body(red_)->Velocity().y;
        if (vy == 5 && previousVy != 5) ++flaps;
        previousVy = vy;
    }
    EXPECT_EQ(flaps, 1);
    EXPECT_TRUE(red_->IsButtonJump());
    EXPECT_FALSE(Anim(red_)->GetBool("isJump"));
}

TEST_F(RedHeroTest, DyingMidFlapLeavesTheRevivedHeroFreeToFlap) {
    BuildPlayer(0);
    Activate(CharacterHero::HeroRed, {0, 10});
    control->EventButtonJump();
    Steps(2);  // the jump animation has started; its end call has not come
    ASSERT_TRUE(Anim(red_)->IsInState("Jump"));
    red_->PlayerDied();
    EXPECT_TRUE(Anim(red_)->GetBool("isDied"));
    Steps(2);
    EXPECT_TRUE(Anim(red_)->IsInState("Died"));

    pm->ResetAnimationHero();  // the revival's reset
    EXPECT_EQ(Body(red_)->Type(), eng::BodyType::Dynamic);
    EXPECT_FALSE(Anim(red_)->GetBool("isDied"));
    // The jump clip's end call never came, yet the revived hero flaps at once.
    EXPECT_TRUE(red_->IsButtonJump());
    Steps(30);
    control->EventButtonJump();
    EXPECT_FALSE(red_->IsButtonJump());
    EXPECT_TRUE(Anim(red_)->GetBool("isJump"));
    EXPECT_TRUE(StepUntil([&] { return red_->IsButtonJump(); }, 60));  // the flap ends
}

TEST_F(RedHeroTest, AttackSpendsOneBulletAndFiresItRightFromTheAttackPoint) {
    BuildPlayer(0, {.red = {{"damageBullet", 7}, {"speedBullet", 12}}});
    eng::Object* hero = Activate(CharacterHero::HeroRed, {3, 10});
    game->gameData.bulletHeroRed = 2;
    control->EventButtonAttack();
    EXPECT_TRUE(Anim(red_)->GetBool("isAttack"));
    EXPECT_EQ(level->GetBullet(CharacterHero::HeroRed), 2);  // not taken yet

    eng::Object* bullet = nullptr;
    eng::Vec2 pointAtShot;
    for (int frame = 0; frame < 30 && !bullet; ++frame) {
        Steps(1);
        bullet = red_->ObjBulletIns();
        pointAtShot = Child(red_, "PointAttack")->Position().xy();
    }
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(level->GetBullet(CharacterHero::HeroRed), 1);
    EXPECT_EQ(game->gameData.bulletHeroBlue, 5);
    auto* flight = bullet->GetComponent<BulletHeroRed>();
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(flight->IsAction());
    EXPECT_EQ(flight->Direction(), eng::Vec2(1, 0));
    EXPECT_FLOAT_EQ(flight->SpeedMove(), 12);
    EXPECT_EQ(flight->DamgeBullet(), 7);
    EXPECT_FLOAT_EQ(bullet->Rotation(), 0);
    // The shot comes after the frame's physics: the copy stands at the attack point, on its
    // own in the level rather than under the hero.
    EXPECT_NEAR(bullet->Position().x, pointAtShot.x, 1e-4f);
    EXPECT_NEAR(bullet->Position().y, pointAtShot.y, 1e-4f);
    EXPECT_EQ(bullet->Parent(), nullptr);
    EXPECT_NE(bullet->Parent(), hero);

    for (int frame = 0; frame < 30 && Anim(red_)->GetBool("isAttack"); ++frame) Steps(1);
    EXPECT_FALSE(Anim(red_)->GetBool("isAttack"));
    EXPECT_EQ(level->GetBullet(CharacterHero::HeroRed), 1);  // one shot per press
}

TEST_F(RedHeroTest, AttackWithAnEmptyStockDoesNothing) {
    BuildPlayer(0);
    Activate(CharacterHero::HeroRed, {0, 10});
    game->gameData.bulletHeroRed = 0;
    control->EventButtonAttack();
    EXPECT_FALSE(Anim(red_)->GetBool("isAttack"));
    Steps(30);
    EXPECT_EQ(red_->ObjBulletIns(), nullptr);
    EXPECT_EQ(level->GetBullet(CharacterHero::HeroRed), 0);
}

TEST_F(RedHeroTest, ParkedHeroIsStaticAtTheManagerAndGetsNoInput) {
    BuildPlayer(4);
    Activate(CharacterHero::HeroRed, {5, 10});
    Steps(3);
    pm->ChangeHero(CharacterHero::HeroBlue);
    EXPECT_EQ(Body(red_)->Type(), eng::BodyType::Static);
    EXPECT_EQ(red_->GetObject()->Position(), eng::Vec3(-500, 0, 0));
    control->EventButtonJump();
    EXPECT_TRUE(red_->IsButtonJump());  // the jump went to blue, not to the parked red hero
    EXPECT_FALSE(Anim(red_)->GetBool("isJump"));
    const eng::Vec3 parked = red_->GetObject()->Position();
    Steps(5);
    EXPECT_EQ(red_->GetObject()->Position(), parked);
}

TEST_F(RedHeroTest, StatusBasicGeneralBringsTheHeroToTheManagerWithFlagsCleared) {
    BuildPlayer(0);
    Activate(CharacterHero::HeroRed, {5, 10});
    red_->PlayerDied();
    red_->StatusBasicGeneral();
    EXPECT_EQ(red_->GetObject()->Position(), pm->GetObject()->Position());
    EXPECT_FALSE(Anim(red_)->GetBool("isDied"));
}

TEST_F(RedHeroTest, LimitAreaLogsEnemiesOnly) {
    eng::Object* area = Block("Limit", {0, 0}, {2, 2}, "Default");
    area->GetComponent<eng::BoxCollider>()->SetTrigger(true);
    area->AddComponent<eng::Rigidbody>()->SetType(eng::BodyType::Kinematic);
    area->AddComponent<HeroRedLimitEffectEnergy>();
    eng::Object* enemy = Block("Enemy", {5, 0}, {0.5f, 0.5f}, "Enemy");
    enemy->SetTag("Enemy");
    eng::Object* other = Block("Other", {-5, 0}, {0.5f, 0.5f}, "Enemy");
    eng::Log::Clear();
    other->SetPosition(eng::Vec3(0.5f, 0, 0));
    Steps(2);
    EXPECT_FALSE(eng::Log::Contains("Tieu Diet"));
    enemy->SetPosition(eng::Vec3(-0.5f, 0, 0));
    Steps(2);
    EXPECT_TRUE(eng::Log::Contains("Tieu Diet"));
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Plain), 1);
}

}  // namespace
