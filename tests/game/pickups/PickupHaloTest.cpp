// The undying halo: protection for its time while it follows the hero, its end, and two halos
// meeting.
#include <gtest/gtest.h>

#include "PickupTestSupport.h"
#include "game/pickups/ItemsHaloUndying.h"

namespace pickuptest {
namespace {

using PickupHaloTest = PickupTest;
using PickupHaloQuarterStepTest = QuarterStepPickupTest;

TEST_F(PickupHaloTest, HeroTakesItBecomesUndyingAndTheHaloFollows) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    ItemsHaloUndying* halo = PlaceKind<ItemsHaloUndying>("ItemsHaloUndying", {3, 0.45f});
    ASSERT_NE(halo, nullptr);
    Steps(2);
    EXPECT_FALSE(halo->IsEffect()) << "out of reach, it waits";
    EXPECT_FALSE(PlayerIgnoresEnemies());

    hero->SetPosition(eng::Vec3(3, 0.45f, 0));
    Steps(1);
    EXPECT_TRUE(halo->IsEffect());
    EXPECT_TRUE(Anim(halo)->GetBool("isUndying"));
    EXPECT_EQ(SfxPlaying(), "audio/sfx/power_up.wav");
    EXPECT_TRUE(pm->isPlayerUndying);
    EXPECT_FLOAT_EQ(pm->timePlayerUndyingCurrent, 5 - 0.1f);
    EXPECT_TRUE(PlayerIgnoresEnemies());
    EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(LayerManager::iLayerPlayer,
                                                      LayerManager::iLayerTrap));
    EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(LayerManager::iLayerPlayer,
                                                      LayerManager::iLayerBoss));

    // Each step puts the halo where the hero stands, depth included, before the world moves
    // the hero on (here it falls back to the floor).
    hero->SetPosition(eng::Vec3(8, 2, 0.5f));
    for (int i = 0; i < 20; ++i) {
        const eng::Vec3 before = hero->Position();
        Steps(1);
        EXPECT_EQ(halo->GetObject()->Position(), before) << "step " << i;
    }
    EXPECT_FLOAT_EQ(halo->timeUndying, 5 - 20 * 0.02f) << "counted from the step after";
}

TEST_F(PickupHaloTest, BodiesOffThePlayerLayerDoNotTakeIt) {
    BuildLevel();
    ItemsHaloUndying* halo = PlaceKind<ItemsHaloUndying>("ItemsHaloUndying", {10, 3});
    ASSERT_NE(halo, nullptr);
    Body("Visitor", {10, 3}, "Enemy", "Player");
    Steps(3);
    EXPECT_FALSE(halo->IsEffect());
    EXPECT_FALSE(pm->isPlayerUndying);
    EXPECT_FLOAT_EQ(halo->timeUndying, 5) << "a waiting halo keeps its time";
}

TEST_F(PickupHaloQuarterStepTest, RunsOutBelowZeroEndsTheUndyingAndHidesAfterBreaking) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    ItemsHaloUndying* halo = PlaceKind<ItemsHaloUndying>("ItemsHaloUndying", {0, 0.45f});
    ASSERT_NE(halo, nullptr);
    halo->timeUndying = 1;
    Steps(1);
    ASSERT_TRUE(halo->IsEffect());
    // Four steps of 0.25 bring it to 0, which is not yet below.
    Steps(4);
    EXPECT_FLOAT_EQ(halo->timeUndying, 0);
    EXPECT_FALSE(halo->IsOnceStopUndying());
    EXPECT_TRUE(halo->GetObject()->GetComponent<eng::Collider>()->Enabled());
    EXPECT_TRUE(PlayerIgnoresEnemies());

    Steps(1);
    EXPECT_TRUE(halo->IsOnceStopUndying());
    EXPECT_TRUE(Anim(halo)->GetBool("isBroken"));
    EXPECT_FALSE(halo->GetObject()->GetComponent<eng::Collider>()->Enabled());
    EXPECT_FALSE(pm->isPlayerUndying) << "the hub's own countdown (0.9) has run out too";
    EXPECT_FALSE(PlayerIgnoresEnemies());
    EXPECT_TRUE(halo->GetObject()->ActiveSelf()) << "the breaking plays first";

    // Broken, it still follows the hero until its animation hides it.
    hero->SetPosition(eng::Vec3(1, 0.45f, 0));
    const eng::Vec3 before = hero->Position();
    Steps(1);
    EXPECT_EQ(halo->GetObject()->Position(), before);
    EXPECT_TRUE(StepUntil([&] { return !halo->GetObject()->ActiveSelf(); }, 8));
    EXPECT_FALSE(halo->IsEffect());
    EXPECT_FALSE(PlayerIgnoresEnemies());
}

TEST_F(PickupHaloQuarterStepTest, EndOfAHaloLeavesAnUndyingThatWasRestartedSince) {
    BuildLevel();
    Stand(CharacterHero::HeroBlue, 0);
    ItemsHaloUndying* halo = PlaceKind<ItemsHaloUndying>("ItemsHaloUndying", {0, 0.45f});
    ASSERT_NE(halo, nullptr);
    halo->timeUndying = 0.5f;
    Steps(1);
    ASSERT_TRUE(halo->IsEffect());
    pm->StartUndying(10);  // a later protection restarts the hub's countdown
    Steps(3);
    EXPECT_TRUE(halo->IsOnceStopUndying());
    EXPECT_TRUE(pm->isPlayerUndying);
    EXPECT_TRUE(PlayerIgnoresEnemies());
}

// A halo bought while one is active appears on the hero and meets it: the one holding less
// time takes the other's, whatever order the runtime reports the contacts in.
TEST_F(PickupHaloQuarterStepTest, TwoHalosMeetingTheOneWithLessTimeTakesTheOther) {
    struct Case {
        const char* name;
        float activeLeft;  // the active halo's time when the new one appears
        bool activeTakes, newTakes;
    } cases[] = {{"active has less", 2, true, false},
                 {"new has less", 8, false, true},
                 {"equal", 5, false, false}};
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->SetPosition(eng::Vec3(x, 0.45f, 0));
        ItemsHaloUndying* active = PlaceKind<ItemsHaloUndying>("ItemsHaloUndying", {x, 0.45f});
        ASSERT_NE(active, nullptr);
        Steps(1);
        ASSERT_TRUE(active->IsEffect());
        // One more step takes a quarter second off before the new halo is met.
        active->timeUndying = c.activeLeft + 0.25f;
        ItemsHaloUndying* bought =
            PlaceKind<ItemsHaloUndying>("ItemsHaloUndying", hero->Position().xy());
        ASSERT_NE(bought, nullptr);
        Steps(1);
        const float sum = c.activeLeft + 5;
        if (c.activeTakes) {
            EXPECT_FLOAT_EQ(active->timeUndying, sum);
            EXPECT_FALSE(bought->GetObject()->ActiveSelf());
            EXPECT_TRUE(active->GetObject()->ActiveSelf());
            EXPECT_FLOAT_EQ(pm->timePlayerUndyingCurrent, sum - 0.1f);
        } else if (c.newTakes) {
            EXPECT_FLOAT_EQ(bought->timeUndying, sum);
            EXPECT_TRUE(bought->IsEffect());
            EXPECT_FALSE(active->GetObject()->ActiveSelf());
            EXPECT_TRUE(bought->GetObject()->ActiveSelf());
            EXPECT_FLOAT_EQ(pm->timePlayerUndyingCurrent, sum - 0.1f);
        } else {
            EXPECT_FLOAT_EQ(active->timeUndying, 5);
            EXPECT_FLOAT_EQ(bought->timeUndying, 5);
            EXPECT_TRUE(active->GetObject()->ActiveSelf());
            EXPECT_TRUE(bought->GetObject()->ActiveSelf());
            EXPECT_TRUE(bought->IsEffect());
        }
        EXPECT_TRUE(pm->isPlayerUndying);
        // Out of the way of the next case.
        active->GetObject()->SetActive(false);
        bought->GetObject()->SetActive(false);
        x += 20;
    }
}

}  // namespace
}  // namespace pickuptest
