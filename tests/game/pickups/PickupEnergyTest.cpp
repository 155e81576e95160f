// The energy power-up: taken by the hero during play only, and usable as the shop's goods.
#include <gtest/gtest.h>

#include "PickupTestSupport.h"
#include "engine/base/Time.h"
#include "game/pickups/ItemEnergy.h"

namespace pickuptest {
namespace {

using PickupEnergyTest = PickupTest;

// Lets the hero or a plain body touch the energy item and reads the result from the player
// manager: the energy flag, the power rate and the remaining time. The touch counts only while
// play is on and the clock runs, and only for a body with the right tag. The play flag and the
// time scale are static state, which the tests set directly. The item's fields must be set before
// the step that reports the touch.
TEST_F(PickupEnergyTest, HeroTakesItDuringPlayAndTheEnergyModeStarts) {
    BuildLevel();
    Stand(CharacterHero::HeroBlue, 0);
    ItemEnergy* energy = PlaceKind<ItemEnergy>("ItemEnergy", {0, 0.45f});
    ASSERT_NE(energy, nullptr);
    SetField(energy, "timeEffect", 3);
    SetField(energy, "ratePower", 2);
    Steps(1);
    EXPECT_FALSE(energy->GetObject()->ActiveSelf());
    EXPECT_TRUE(pm->isPlayerEnergy);
    EXPECT_FLOAT_EQ(pm->ratePower, 2);
    EXPECT_FLOAT_EQ(pm->timeEffectEnergy, 3);
    EXPECT_EQ(SfxPlaying(), "audio/sfx/power_up.wav");
}

TEST_F(PickupEnergyTest, TemplateDefaultsGiveFiveSeconds) {
    BuildLevel();
    ItemEnergy* energy = PlaceKind<ItemEnergy>("ItemEnergy", {5, 0.45f});
    ASSERT_NE(energy, nullptr);
    EXPECT_FLOAT_EQ(energy->TimeEffect(), 5);
    Stand(CharacterHero::HeroGreen, 5);
    Steps(1);
    EXPECT_TRUE(pm->isPlayerEnergy);
    EXPECT_FLOAT_EQ(pm->timeEffectEnergy, 5);
    // Compared with the item's own value instead of a number, so the template's rate can change
    // without breaking this test.
    EXPECT_FLOAT_EQ(pm->ratePower, energy->RatePower());
}

TEST_F(PickupEnergyTest, OutsidePlayItStaysAndIsTakenOnTheNextTouchInPlay) {
    BuildLevel();
    Stand(CharacterHero::HeroBlue, 0);
    Steps(1);
    // Play has to be off before the item is placed, since it appears on the hero and would
    // otherwise be taken in the next step.
    level->PlayerDie();  // the death sequence: play is off
    ASSERT_FALSE(GameLevelManager::isPlayGame);
    ItemEnergy* energy = PlaceKind<ItemEnergy>("ItemEnergy", {0, 0.45f});
    ASSERT_NE(energy, nullptr);
    Steps(5);
    EXPECT_TRUE(energy->GetObject()->ActiveSelf());
    EXPECT_FALSE(pm->isPlayerEnergy);
    EXPECT_EQ(SfxPlaying(), "");

    // Play again: leaving and coming back is a new touch.
    GameLevelManager::isPlayGame = true;
    pm->tfHeroPlay->SetPosition(eng::Vec3(4, 0.45f, 0));
    // The steps at x = 4 let the old contact end, so that the return is reported as a new one.
    Steps(2);
    EXPECT_TRUE(energy->GetObject()->ActiveSelf());
    pm->tfHeroPlay->SetPosition(eng::Vec3(0, 0.45f, 0));
    Steps(1);
    EXPECT_FALSE(energy->GetObject()->ActiveSelf());
    EXPECT_TRUE(pm->isPlayerEnergy);
}

TEST_F(PickupEnergyTest, OnlyABodyTaggedPlayerTakesIt) {
    BuildLevel();
    Stand(CharacterHero::HeroBlue, 0);
    // The last case is taken from the default layer, so here the tag decides, unlike for coins. It
    // must stay last: the energy flag is shared by all cases and is not reset between them.
    struct Case {
        const char* layer;
        const char* tag;
        bool taken;
    } cases[] = {
        {"Player", "Untagged", false}, {"Enemy", "Enemy", false}, {"Default", "Player", true}};
    float x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " " + c.tag);
        ItemEnergy* energy = PlaceKind<ItemEnergy>("ItemEnergy", {x, 3});
        ASSERT_NE(energy, nullptr);
        Body("Visitor", {x, 3}, c.layer, c.tag);
        Steps(2);
        EXPECT_EQ(energy->GetObject()->ActiveSelf(), !c.taken);
        EXPECT_EQ(static_cast<bool>(pm->isPlayerEnergy), c.taken);
        x += 10;
    }
}

TEST_F(PickupEnergyTest, TwoShopCopiesAtTheHeroAreBothTakenWhenTheClockRunsAgain) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    Steps(2);
    // The shop stops the clock and creates its goods where the hero stands.
    eng::Time::timeScale = 0;
    ItemEnergy* first = PlaceKind<ItemEnergy>("ItemEnergy", hero->Position().xy());
    ItemEnergy* second = PlaceKind<ItemEnergy>("ItemEnergy", hero->Position().xy());
    ASSERT_TRUE(first && second);
    // Frames are run directly while the time scale is 0; the items overlap the hero throughout,
    // yet neither is taken.
    for (int i = 0; i < 10; ++i) rt->Frame(1 / 60.f);
    EXPECT_TRUE(first->GetObject()->ActiveSelf());
    EXPECT_TRUE(second->GetObject()->ActiveSelf());
    EXPECT_FALSE(pm->isPlayerEnergy);

    eng::Time::timeScale = 1;
    Steps(1);
    EXPECT_FALSE(first->GetObject()->ActiveSelf());
    EXPECT_FALSE(second->GetObject()->ActiveSelf());
    // The same multiplier twice: the second adds its time.
    EXPECT_TRUE(pm->isPlayerEnergy);
    // Taken items are only made inactive, so their times can still be read here. With the
    // template's 5 seconds each, the sum is 10.
    EXPECT_FLOAT_EQ(pm->timeEffectEnergy, first->TimeEffect() + second->TimeEffect());
}

}  // namespace
}  // namespace pickuptest
