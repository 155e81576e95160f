// The running step that the blue and the green hero share: the position carried by their own
// running speed, which grows to its target within one second and falls back after energy.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "HeroTestSupport.h"

namespace {

using herotest::QuarterStepTest;

struct Runner {
    const char* name;
    CharacterHero hero;
    std::function<float()> speedMove;
    eng::Component* behaviour;
};

class HeroRunningTest : public QuarterStepTest {
protected:
    std::vector<Runner> Runners() {
        return {
            {"blue", CharacterHero::HeroBlue, [this] { return blue_->SpeedMove(); }, blue_},
            {"green", CharacterHero::HeroGreen, [this] { return green_->SpeedMove(); }, green_}};
    }

    /// Steps once per value and records the running speed and the distance moved in each.
    void Run(const Runner& r, int steps, std::vector<float>& speeds, std::vector<float>& moves) {
        eng::Object* o = r.behaviour->GetObject();
        for (int i = 0; i < steps; ++i) {
            const float x = o->Position().x;
            Steps(1);
            speeds.push_back(r.speedMove());
            moves.push_back(o->Position().x - x);
        }
    }
};

TEST_F(HeroRunningTest, FromZeroToNinePerSecondInFourQuarterSteps) {
    BuildPlayer(10);
    FloorAt(0);
    for (const Runner& r : Runners()) {
        SCOPED_TRACE(r.name);
        Activate(r.hero, {0, 0.45f});
        std::vector<float> speeds, moves;
        Run(r, 5, speeds, moves);
        EXPECT_EQ(speeds, (std::vector<float>{2.25f, 4.5f, 6.75f, 9, 9}));
        const float expected[] = {0.5625f, 1.125f, 1.6875f, 2.25f, 2.25f};
        for (size_t i = 0; i < moves.size(); ++i) EXPECT_NEAR(moves[i], expected[i], 1e-4f) << i;
    }
}

TEST_F(HeroRunningTest, EnergyDoublesTheTargetAndItsEndSlowsBackWithinASecond) {
    BuildPlayer(10);
    FloorAt(0);
    for (const Runner& r : Runners()) {
        SCOPED_TRACE(r.name);
        Activate(r.hero, {0, 0.45f});
        std::vector<float> speeds, moves;
        Run(r, 4, speeds, moves);
        ASSERT_FLOAT_EQ(speeds.back(), 9);
        // 0.6 seconds of energy end in the third step.
        pm->PlayerEatEnergy(0.6f, 2);
        speeds.clear();
        Run(r, 8, speeds, moves);
        EXPECT_EQ(speeds, (std::vector<float>{13.5f, 18, 15.75f, 13.5f, 11.25f, 9, 9, 9}));
        pm->ChangeHero(CharacterHero::HeroRed);  // the next runner starts afresh
    }
}

TEST_F(HeroRunningTest, BecomingActiveRestartsTheRunFromZero) {
    BuildPlayer(10);
    FloorAt(0);
    for (const Runner& r : Runners()) {
        SCOPED_TRACE(r.name);
        Activate(r.hero, {0, 0.45f});
        Steps(4);
        pm->ChangeHero(CharacterHero::HeroRed);
        EXPECT_FLOAT_EQ(r.speedMove(), 9);  // parked, untouched
        pm->ChangeHero(r.hero);
        EXPECT_FLOAT_EQ(r.speedMove(), 0);
        std::vector<float> speeds, moves;
        Run(r, 1, speeds, moves);
        EXPECT_FLOAT_EQ(speeds[0], 2.25f);
        pm->ChangeHero(CharacterHero::HeroRed);
    }
}

TEST_F(HeroRunningTest, RunIsPausedWithPlay) {
    BuildPlayer(10);
    FloorAt(0);
    for (const Runner& r : Runners()) {
        SCOPED_TRACE(r.name);
        Activate(r.hero, {0, 0.45f});
        GameLevelManager::isPlayGame = false;
        const float x = pm->tfHeroPlay->Position().x;
        Steps(3);
        EXPECT_FLOAT_EQ(r.speedMove(), 0);
        EXPECT_NEAR(pm->tfHeroPlay->Position().x, x, 1e-4f);
        GameLevelManager::isPlayGame = true;
        pm->ChangeHero(CharacterHero::HeroRed);
    }
}

}  // namespace
