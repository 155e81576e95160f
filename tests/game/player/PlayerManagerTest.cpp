// The player hub: the relayed steps, the energy mode, hero switching and the level reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"

namespace playertest {
namespace {

// Adds nothing to PlayerTest; it names the suite and gives the parameterised StoppedPlayTest below
// a base with the same level scene.
class PlayerManagerTest : public PlayerTest {};

// Building the scene only finds the hero objects; their speeds are worked out during the first
// frame from the hub's speedMoveEntry of 4. Red takes it whole, blue and green take 0.9 of it: 4 ×
// 0.9 = 3.6.
TEST_F(PlayerManagerTest, BeforeTheFirstFrameEveryHeroDerivesItsSpeeds) {
    BuildLevel();
    EXPECT_EQ(red->SpeedFlyDefault(), 0);
    Frame();
    EXPECT_FLOAT_EQ(red->SpeedFlyDefault(), 4);
    EXPECT_FLOAT_EQ(blue->SpeedMoveLand(), 3.6f);
    EXPECT_FLOAT_EQ(green->SpeedMoveLandDefault(), 3.6f);
    // Level start: a hero has been chosen, put on the start point and registered.
    EXPECT_NE(pm->characterHero, CharacterHero::Null);
    // The hero is picked at random, so these checks must hold for whichever one it is; the test
    // stops here rather than read a position through a null object.
    ASSERT_TRUE(pm->tfHeroPlay);
    EXPECT_EQ(pm->tfHeroPlay->Position().x, 0);
    EXPECT_NEAR(pm->tfHeroPlay->Position().y, 0, 0.05f);
    // One registration, not three: the two heroes that were not chosen stay off the step event.
    EXPECT_EQ(PlayerManager::eventPlayerFixedUpdate.Count(), 1u);
}

// The rows run in order on one hub, each starting from what the last one left: 3 s, then 3 + 1.5 =
// 4.5 s, then 1 s flat. No frame runs in between, so the countdown takes nothing off the sums.
TEST_F(PlayerManagerTest, EnergyWithTheSameMultiplierAddsTimeAndADifferentOneReplacesIt) {
    StartLevel(CharacterHero::HeroRed);
    int* eaten = Count(PlayerManager::eventPlayerEatEnergy);
    struct Step {
        float time, rate;
        float wantTime, wantRate;
        int wantEvents;
    } steps[] = {
        {3, 2, 3, 2, 1},        // off: starts
        {1.5f, 2, 4.5f, 2, 1},  // same multiplier: time added, no event
        {1, 1.5f, 1, 1.5f, 2},  // different: both replaced, event
    };
    for (const Step& s : steps) {
        pm->PlayerEatEnergy(s.time, s.rate);
        EXPECT_TRUE(pm->isPlayerEnergy);
        EXPECT_FLOAT_EQ(pm->timeEffectEnergy, s.wantTime);
        EXPECT_FLOAT_EQ(pm->ratePower, s.wantRate);
        EXPECT_EQ(*eaten, s.wantEvents);
        // The multiplier applies to the base speed, not to an already boosted one: rates 2, 2 and
        // 1.5 give 8, 8 and 6.
        EXPECT_FLOAT_EQ(red->SpeedFlyCurrent(), 4 * s.wantRate);
    }
}

// Each frame takes 0.02 s, so 0.05 goes to 0.03, 0.01 and then -0.01: the third frame ends the
// mode, raises the event and brings red from 6 back to 4.
TEST_F(PlayerManagerTest, EnergyEndsOnTheStepThatTakesItBelowZero) {
    StartLevel(CharacterHero::HeroRed);
    int* over = Count(PlayerManager::eventPlayerOverEnergy);
    pm->PlayerEatEnergy(0.05f, 1.5f);
    Frame();
    Frame();
    EXPECT_TRUE(pm->isPlayerEnergy);  // 0.01 left: reaching 0 is not enough
    EXPECT_EQ(*over, 0);
    EXPECT_FLOAT_EQ(red->SpeedFlyCurrent(), 6);
    Frame();
    EXPECT_FALSE(pm->isPlayerEnergy);
    EXPECT_EQ(*over, 1);
    EXPECT_FLOAT_EQ(red->SpeedFlyCurrent(), 4);
    Frames(5);
    EXPECT_EQ(*over, 1);
}

// The parameter names the reason play is stopped; the test body turns it into the matching scene
// state.
class StoppedPlayTest : public PlayerManagerTest,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(StoppedPlayTest, NothingCountsDownAndNoStepIsRelayed) {
    if (GetParam() == "start wait") {
        BuildLevel();
        Frame();
    } else {  // dead, with lives left: the revival is a second away
        StartLevel(CharacterHero::HeroRed);
        level->PlayerDie();
    }
    ASSERT_FALSE(GameLevelManager::isPlayGame);
    pm->PlayerEatEnergy(1, 2);
    pm->StartUndying(1);
    // Counting starts after the set-up, so steps relayed while play was still on in the dead case
    // are left out.
    int* fixed = Count(PlayerManager::eventPlayerFixedUpdate);
    int* frames = Count(PlayerManager::eventPlayerUpdate);
    // 20 frames are 0.4 s, shorter than both the 1.5 s start wait and the 1 s revival, so play
    // stays off throughout. A much longer run would let it resume and the timers move.
    Frames(20);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_FLOAT_EQ(pm->timeEffectEnergy, 1);
    // The request for 1 s is held as 0.9; a countdown through the 20 frames would have taken
    // another 0.4 off it.
    EXPECT_FLOAT_EQ(pm->timePlayerUndyingCurrent, 0.9f);
    EXPECT_TRUE(pm->isPlayerEnergy);
    EXPECT_EQ(*fixed, 0);
    EXPECT_EQ(*frames, 0);
}

INSTANTIATE_TEST_SUITE_P(PlayerManager, StoppedPlayTest, ::testing::Values("start wait", "dead"),
                         [](const auto& info) {
                             // GoogleTest does not accept spaces in these names, so "start wait"
                             // cannot be used as it is.
                             return info.param == "dead" ? std::string("Dead")
                                                         : std::string("StartWait");
                         });

TEST_F(PlayerManagerTest, WhilePlayRunsTheActiveHeroGetsEveryStep) {
    StartLevel(CharacterHero::HeroBlue);
    int* fixed = Count(PlayerManager::eventPlayerFixedUpdate);
    int* frames = Count(PlayerManager::eventPlayerUpdate);
    const float x = pm->tfHeroPlay->Position().x;
    Frames(4);
    EXPECT_EQ(*fixed, 4);
    EXPECT_EQ(*frames, 4);
    EXPECT_GT(pm->tfHeroPlay->Position().x, x);  // the blue hero ran
}

// The chain red, blue, green, red makes each hero leave once and arrive once. Its three rounds of
// 5 frames use 0.3 s, well inside the 5 s of energy and 3 s of protection granted.
TEST_F(PlayerManagerTest, ASwitchCarriesPositionEnergyAndProtection) {
    StartLevel(CharacterHero::HeroRed);
    Frames(10);
    pm->PlayerEatEnergy(5, 1.5f);
    pm->StartUndying(3);
    // The target speed of each hero, outside and in energy mode.
    const auto target = [&](CharacterHero hero) {
        switch (hero) {
            case CharacterHero::HeroRed:
                return red->SpeedFlyCurrent();
            case CharacterHero::HeroBlue:
                return blue->SpeedMoveLandCurrent();
            default:
                return green->SpeedMoveLandCurrent();
        }
    };
    // Indexed by the numeric value of CharacterHero, so the order must follow the enum; the first
    // slot belongs to no hero.
    const float base[] = {0, 4, 3.6f, 3.6f};
    CharacterHero from = CharacterHero::HeroRed;
    for (CharacterHero to :
         {CharacterHero::HeroBlue, CharacterHero::HeroGreen, CharacterHero::HeroRed}) {
        SCOPED_TRACE(static_cast<int>(to));
        Frames(5);
        eng::Object* out = HeroObject(from);
        eng::Object* in = HeroObject(to);
        // Copied before the switch, because the outgoing object is moved to the hub during it. No
        // frame runs between the copies and the checks, so the timers can be compared for exact
        // equality.
        const eng::Vec3 at = out->Position();
        const float energyLeft = pm->timeEffectEnergy;
        const float undyingLeft = pm->timePlayerUndyingCurrent;
        ASSERT_TRUE(out->Find("Energy")->ActiveSelf());

        pm->ChangeHero(to);

        EXPECT_EQ(pm->characterHero, to);
        EXPECT_EQ(pm->tfHeroPlay.Get(), in);
        EXPECT_EQ(in->Position(), at);
        EXPECT_EQ(out->Position(), kManagerPosition);
        EXPECT_EQ(out->GetComponent<eng::Rigidbody>()->Type(), eng::BodyType::Static);
        EXPECT_EQ(in->GetComponent<eng::Rigidbody>()->Type(), eng::BodyType::Dynamic);
        // The energy moved over: the outgoing effect off, the incoming one on, the time
        // untouched.
        EXPECT_FLOAT_EQ(target(from), base[static_cast<int>(from)]);
        EXPECT_FALSE(out->Find("Energy")->ActiveSelf());
        EXPECT_FLOAT_EQ(target(to), base[static_cast<int>(to)] * 1.5f);
        EXPECT_TRUE(in->Find("Energy")->ActiveSelf());
        EXPECT_TRUE(pm->isPlayerEnergy);
        EXPECT_EQ(pm->timeEffectEnergy, energyLeft);
        // So did the protection.
        EXPECT_TRUE(pm->isPlayerUndying);
        EXPECT_EQ(pm->timePlayerUndyingCurrent, undyingLeft);
        EXPECT_TRUE(Protected());
        // Only the incoming hero is registered now.
        EXPECT_EQ(PlayerManager::eventPlayerFixedUpdate.Count(), 1u);
        // Still 1 after every switch: a parked hero left on these events would go on reacting to
        // energy meant for the active one.
        EXPECT_EQ(PlayerManager::eventPlayerEatEnergy.Count(), 1u);
        EXPECT_EQ(PlayerManager::eventPlayerOverEnergy.Count(), 1u);
        from = to;
    }
    Frames(5);  // parked heroes stay where they are
    EXPECT_EQ(HeroObject(CharacterHero::HeroBlue)->Position(), kManagerPosition);
    EXPECT_EQ(HeroObject(CharacterHero::HeroGreen)->Position(), kManagerPosition);
}

// A switch carries the position but not the running speed. One step from rest adds 3.6 × 0.02 =
// 0.072, and at that rate the 50 frames are just enough to bring blue to its full 3.6.
TEST_F(PlayerManagerTest, AnIncomingRunnerStartsFromRest) {
    StartLevel(CharacterHero::HeroBlue);
    Frames(50);
    ASSERT_FLOAT_EQ(blue->SpeedMove(), 3.6f);
    pm->ChangeHero(CharacterHero::HeroGreen);
    EXPECT_EQ(green->SpeedMove(), 0);
    Frame();
    EXPECT_FLOAT_EQ(green->SpeedMove(), 3.6f * kStep);
    EXPECT_FLOAT_EQ(blue->SpeedMove(), 3.6f);  // parked: no more steps reach it
}

// Treating this as a real switch could move the object to the hub, freeze its body or register it
// twice; position, body type and jump registrations are compared to rule out each.
TEST_F(PlayerManagerTest, AskingForTheActiveHeroAgainDoesNothing) {
    StartLevel(CharacterHero::HeroGreen);
    Frames(5);
    eng::Object* obj = green->GetObject();
    const eng::Vec3 at = obj->Position();
    int* over = Count(PlayerManager::eventPlayerOverEnergy);
    const size_t jumps = PlayerControlManager::eventButtonJump.Count();
    pm->ChangeHero(CharacterHero::HeroGreen);
    EXPECT_EQ(obj->Position(), at);
    EXPECT_EQ(obj->GetComponent<eng::Rigidbody>()->Type(), eng::BodyType::Dynamic);
    EXPECT_EQ(*over, 0);
    EXPECT_EQ(PlayerControlManager::eventButtonJump.Count(), jumps);
}

// Null has no hero behind it to take over, so only the parking half shows: the body turns Static
// while characterHero, tfHeroPlay and the registrations still belong to red.
TEST_F(PlayerManagerTest, NullWhileAHeroIsActiveParksItButKeepsItActive) {
    StartLevel(CharacterHero::HeroRed);
    pm->ChangeHero(CharacterHero::Null);
    EXPECT_EQ(pm->characterHero, CharacterHero::HeroRed);
    EXPECT_EQ(pm->tfHeroPlay.Get(), red->GetObject());
    EXPECT_EQ(red->GetObject()->GetComponent<eng::Rigidbody>()->Type(), eng::BodyType::Static);
    EXPECT_EQ(PlayerManager::eventPlayerFixedUpdate.Count(), 1u);
    EXPECT_EQ(PlayerControlManager::eventButtonJump.Count(), 1u);
}

TEST_F(PlayerManagerTest, ResetPlayerEndsEnergySilentlyAndGathersTheHeroes) {
    StartLevel(CharacterHero::HeroBlue);
    Frames(5);
    pm->PlayerEatEnergy(5, 2);
    pm->StartUndying(5);
    int* over = Count(PlayerManager::eventPlayerOverEnergy);
    pm->ResetPlayer();
    EXPECT_FALSE(pm->isPlayerEnergy);
    EXPECT_EQ(*over, 0);
    // The counter added above is itself a registration on the over event, so an empty event shows
    // that the reset drops other listeners as well as the hero's.
    for (eng::Event* e :
         {&PlayerManager::eventPlayerEatEnergy, &PlayerManager::eventPlayerOverEnergy,
          &PlayerManager::eventPlayerUpdate, &PlayerManager::eventPlayerFixedUpdate})
        EXPECT_TRUE(e->Empty());
    for (auto hero : {CharacterHero::HeroRed, CharacterHero::HeroBlue, CharacterHero::HeroGreen})
        EXPECT_EQ(HeroObject(hero)->Position(), kManagerPosition);
    // Damage is on again, although the undying flag is left as it was.
    EXPECT_FALSE(Protected());
    EXPECT_TRUE(pm->isPlayerUndying);
    // The speed registrations survive: they are never emptied.
    EXPECT_EQ(PlayerManager::eventPlayerChangeSpeedMove.Count(), 3u);
}

}  // namespace
}  // namespace playertest
