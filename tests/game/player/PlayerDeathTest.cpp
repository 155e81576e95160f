// Death, revival and the undying protection: the one-second wait, where the hero comes back,
// the blinking, and when the protection ends.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestSupport.h"

namespace playertest {
namespace {

class PlayerDeathTest : public PlayerTest {
protected:
    /// Runs frames until play is on again (the revival); false when it does not come.
    bool RunUntilRevival(int maxFrames = 100) {
        for (int i = 0; i < maxFrames && !GameLevelManager::isPlayGame; ++i) Frame();
        return GameLevelManager::isPlayGame;
    }
    /// Runs frames until the protection is over.
    void RunUntilUnprotected() {
        for (int i = 0; i < 200 && pm->isPlayerUndying; ++i) Frame();
        ASSERT_FALSE(pm->isPlayerUndying);
    }
    static float Alpha(eng::Object* o) {
        return o->GetComponent<eng::SpriteRenderer>()->GetColor().a;
    }
    static bool Died(eng::Object* hero) {
        return hero->GetComponent<eng::Animator>()->GetBool("isDied");
    }
    float CameraX() const { return MainCameraGame::instance->GetObject()->Position().x; }

    /// Jump and attack pressed while the hero lies dead reach nothing; once revived they do.
    void ExpectNoInputWhileDead(CharacterHero kind) {
        StartLevel(kind);
        eng::Object* hero = HeroObject(kind);
        auto* body = hero->GetComponent<eng::Rigidbody>();
        Frames(30);  // landed: a jump would work now
        const float gravity = body->GravityScale();
        level->PlayerDie();
        Frame();
        PlayerControlManager::instance->EventButtonJump();
        PlayerControlManager::instance->EventButtonAttack();
        Frame();
        EXPECT_LE(body->Velocity().y, 0.01f) << "no hop";
        EXPECT_FLOAT_EQ(body->GravityScale(), gravity) << "no flip";
        EXPECT_GT(hero->LocalScale().y, 0);
        EXPECT_FALSE(hero->GetComponent<eng::Animator>()->GetBool("isAttack"));

        ASSERT_TRUE(RunUntilRevival());
        Frames(40);
        PlayerControlManager::instance->EventButtonAttack();
        EXPECT_TRUE(hero->GetComponent<eng::Animator>()->GetBool("isAttack"));
    }

    /// The red hero's run is its body's own speed: it must not slide on once play stops.
    void ExpectRedStopsWhenPlayStops(bool byFinish) {
        StartLevel(CharacterHero::HeroRed);
        eng::Object* hero = red->GetObject();
        Frames(100);
        ASSERT_NEAR(hero->GetComponent<eng::Rigidbody>()->Velocity().x, 4, 0.01f);
        if (byFinish) {
            level->GameFinish();
            for (int i = 0; i < 200 && GameLevelManager::isPlayGame; ++i) Frame();
            ASSERT_FALSE(GameLevelManager::isPlayGame);
        } else {
            level->PlayerDie();
        }
        Frame();
        const float x = hero->Position().x;
        Frames(byFinish ? 150 : 45);
        EXPECT_NEAR(hero->Position().x, x, 0.05f);
    }
};

TEST_F(PlayerDeathTest, WithLivesLeftTheHeroComesBackOneSecondLaterAtTheCameraAndTheMarker) {
    StartLevel(CharacterHero::HeroRed);
    Frames(20);
    pm->PlayerEatEnergy(10, 2);
    int* over = Count(PlayerManager::eventPlayerOverEnergy);
    eng::Object* hero = red->GetObject();

    level->PlayerDie();
    EXPECT_EQ(level->lifeCurrent, 2);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_TRUE(Died(hero));
    EXPECT_TRUE(Protected());
    EXPECT_FALSE(pm->isPlayerUndying);  // the death switches damage off but starts no countdown
    const double diedAt = eng::Time::time;

    ASSERT_TRUE(RunUntilRevival());
    EXPECT_NEAR(eng::Time::time - diedAt, 1.0, kStep + 1e-4);
    EXPECT_FLOAT_EQ(hero->Position().x, CameraX());
    EXPECT_FLOAT_EQ(hero->Position().y, kRevivalHeight);
    EXPECT_EQ(hero->Position().z, 0);
    EXPECT_TRUE(PlayerControlManager::instance->isPlayControl);
    // The revival reset: upright, dynamic, flags cleared.
    EXPECT_FALSE(Died(hero));
    EXPECT_EQ(hero->GetComponent<eng::Rigidbody>()->Type(), eng::BodyType::Dynamic);
    EXPECT_EQ(hero->LocalRotation(), 0);
    // A death always ends the energy mode.
    EXPECT_FALSE(pm->isPlayerEnergy);
    EXPECT_EQ(*over, 1);
    EXPECT_FLOAT_EQ(red->SpeedFlyCurrent(), 4);
    // Two seconds of protection, counted 0.1 second shorter by the physics steps.
    EXPECT_TRUE(pm->isPlayerUndying);
    EXPECT_FLOAT_EQ(pm->timePlayerUndyingCurrent, 1.9f);
    EXPECT_TRUE(Protected());
}

TEST_F(PlayerDeathTest, TheRevivedHeroBlinksForTwoSecondsAndIsProtectedUntilTheCountdownRunsOut) {
    StartLevel(CharacterHero::HeroRed);
    eng::Object* hero = red->GetObject();
    eng::Object* innerSprite = hero->Find("Sprite");
    level->PlayerDie();
    ASSERT_TRUE(RunUntilRevival());
    EXPECT_EQ(Alpha(hero), 1);  // the first blink step is full

    float expected = 0.5f;
    int frames = 0;
    int protectedFrames = 0;
    for (; frames < 97; ++frames) {  // the blink lasts 100 frames of 0.02 s
        Frame();
        ASSERT_EQ(Alpha(hero), expected) << "frame " << frames;
        expected = expected == 1 ? 0.5f : 1;
        EXPECT_EQ(Alpha(innerSprite), 1);  // only the first sprite found blinks
        // The routine ends the protection on the first frame after the countdown is below 0.
        EXPECT_EQ(Protected(), pm->timePlayerUndyingCurrent >= 0) << "frame " << frames;
        EXPECT_EQ(pm->isPlayerUndying, Protected());
        protectedFrames += Protected();
    }
    EXPECT_GE(protectedFrames, 94);  // 1.9 s of 0.02 s steps, less the revival frame
    EXPECT_LE(protectedFrames, 96);
    EXPECT_FALSE(Protected());
    Frames(5);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(hero->GetComponent<eng::SpriteRenderer>()->GetColor(),
                  (eng::Color{1, 0.5f, 0.25f, 1}));
    }
}

TEST_F(PlayerDeathTest, OnTheLastLifeTheHeroStaysDeadAndTheEnemiesStayIgnored) {
    StartLevel(CharacterHero::HeroBlue);
    eng::Object* hero = blue->GetObject();
    for (int life = 3; life > 1; --life) {
        level->PlayerDie();
        ASSERT_TRUE(RunUntilRevival());
        RunUntilUnprotected();
        ASSERT_FALSE(Protected());
    }
    Frames(25);  // back on the floor
    ASSERT_EQ(level->lifeCurrent, 1);
    level->PlayerDie();
    EXPECT_EQ(level->lifeCurrent, 0);
    EXPECT_TRUE(Died(hero));
    const eng::Vec3 at = hero->Position();
    Frames(150);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_TRUE(Died(hero));
    EXPECT_TRUE(Protected());
    EXPECT_FALSE(pm->isPlayerUndying);
    EXPECT_NEAR(hero->Position().x, at.x, 0.01f);  // not moved to a revival point
    EXPECT_LT(hero->Position().y, 1);
}

TEST_F(PlayerDeathTest, AHaloLeavesTheEnergyAloneAndAnEarlyStopHasNoEffect) {
    StartLevel(CharacterHero::HeroGreen);
    pm->PlayerEatEnergy(4, 1.5f);
    pm->StartUndying(0.5f);
    EXPECT_TRUE(pm->isPlayerEnergy);
    EXPECT_FLOAT_EQ(pm->ratePower, 1.5f);
    EXPECT_FLOAT_EQ(pm->timeEffectEnergy, 4);
    EXPECT_TRUE(Protected());
    EXPECT_FLOAT_EQ(pm->timePlayerUndyingCurrent, 0.4f);

    // No blinking without a revival, and running out alone does not end the protection.
    Frames(25);
    EXPECT_LT(pm->timePlayerUndyingCurrent, 0);
    EXPECT_TRUE(Protected());
    EXPECT_EQ(Alpha(green->GetObject()), 1);

    // A stop while the countdown is still 0 or above changes nothing.
    pm->StartUndying(0.1f);  // countdown exactly 0
    pm->StopUndying();
    EXPECT_TRUE(Protected());
    EXPECT_TRUE(pm->isPlayerUndying);
    Frame();
    pm->StopUndying();
    EXPECT_FALSE(Protected());
    EXPECT_FALSE(pm->isPlayerUndying);
    EXPECT_TRUE(pm->isPlayerEnergy);
    EXPECT_FLOAT_EQ(pm->timeEffectEnergy, 4 - 26 * kStep);
}

TEST_F(PlayerDeathTest, SwitchingDuringTheBlinkLeavesTheOldSpriteBlinkingWhereItIsParked) {
    StartLevel(CharacterHero::HeroRed);
    level->PlayerDie();
    ASSERT_TRUE(RunUntilRevival());
    Frames(10);
    pm->ChangeHero(CharacterHero::HeroGreen);
    eng::Object* oldHero = red->GetObject();
    eng::Object* newHero = green->GetObject();
    std::vector<float> oldAlphas;
    for (int i = 0; i < 6; ++i) {
        Frame();
        oldAlphas.push_back(Alpha(oldHero));
        EXPECT_EQ(Alpha(newHero), 1);
        EXPECT_EQ(oldHero->Position(), kManagerPosition);
    }
    for (size_t i = 1; i < oldAlphas.size(); ++i) EXPECT_NE(oldAlphas[i], oldAlphas[i - 1]);
    EXPECT_TRUE(Protected());
    for (int i = 0; i < 120 && pm->timePlayerUndyingCurrent >= 0; ++i) Frame();
    EXPECT_FALSE(Protected());
    Frames(10);
    EXPECT_EQ(Alpha(oldHero), 1);
}

TEST_F(PlayerDeathTest, ADeadBlueHeroNeitherHopsNorShoots) {
    ExpectNoInputWhileDead(CharacterHero::HeroBlue);
}

TEST_F(PlayerDeathTest, ADeadGreenHeroNeitherFlipsNorShoots) {
    ExpectNoInputWhileDead(CharacterHero::HeroGreen);
}

TEST_F(PlayerDeathTest, TheRevivedRedHeroFlapsAtOnceEvenAfterAJumpPressedWhileDead) {
    StartLevel(CharacterHero::HeroRed);
    Frames(20);
    PlayerControlManager::instance->EventButtonJump();  // a flap under way
    Frame();
    level->PlayerDie();
    PlayerControlManager::instance->EventButtonJump();  // pressed while dead
    ASSERT_TRUE(RunUntilRevival());
    EXPECT_TRUE(red->IsButtonJump());
    PlayerControlManager::instance->EventButtonJump();
    EXPECT_TRUE(red->GetObject()->GetComponent<eng::Animator>()->GetBool("isJump"));
    EXPECT_FALSE(red->IsButtonJump());
}

TEST_F(PlayerDeathTest, TheRedHeroStopsAtADeath) {
    ExpectRedStopsWhenPlayStops(false);
}

TEST_F(PlayerDeathTest, TheRedHeroStopsWhenPlayEndsAfterTheFinish) {
    ExpectRedStopsWhenPlayStops(true);
}

}  // namespace
}  // namespace playertest
