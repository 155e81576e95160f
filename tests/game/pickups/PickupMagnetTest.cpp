// The coin magnet: its area once taken, coins pulled at 5 units per second, its end, and two
// magnets meeting.
#include <gtest/gtest.h>

#include <vector>

#include "PickupTestSupport.h"
#include "engine/physics/CircleCollider.h"
#include "game/pickups/ItemsCoin.h"
#include "game/pickups/ItemsMagnet.h"

namespace pickuptest {
namespace {

using PickupMagnetTest = PickupTest;
using PickupMagnetQuarterStepTest = QuarterStepPickupTest;

float AreaOf(ItemsMagnet* magnet) {
    return magnet->GetObject()->GetComponent<eng::CircleCollider>()->Radius();
}

TEST_F(PickupMagnetTest, HeroTakesItTheAreaGrowsAndItFollowsTheHero) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    ItemsMagnet* magnet = PlaceKind<ItemsMagnet>("ItemsMagnet", {3, 0.45f});
    ASSERT_NE(magnet, nullptr);
    SetField(magnet, "rangeMagnet", 2.5f);
    const float small = AreaOf(magnet);
    Steps(2);
    EXPECT_FALSE(magnet->IsMagnet());

    hero->SetPosition(eng::Vec3(3, 0.45f, 0));
    Steps(1);
    EXPECT_TRUE(magnet->IsMagnet());
    EXPECT_FLOAT_EQ(AreaOf(magnet), 2.5f);
    EXPECT_LT(small, 2.5f);
    EXPECT_EQ(SfxPlaying(), "audio/sfx/power_up.wav");
    EXPECT_FALSE(pm->isPlayerUndying) << "the player's state is not touched";
    EXPECT_FALSE(pm->isPlayerEnergy);

    hero->SetPosition(eng::Vec3(6, 0.45f, 0.25f));
    const eng::Vec3 before = hero->Position();
    Steps(1);
    EXPECT_EQ(magnet->GetObject()->Position(), before);
}

TEST_F(PickupMagnetTest, CoinsInTheAreaComeAtFiveUnitsPerSecondUntilTheHeroTakesThem) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    Steps(10);  // settled on the floor
    ItemsMagnet* magnet = PlaceKind<ItemsMagnet>("ItemsMagnet", hero->Position().xy());
    ASSERT_NE(magnet, nullptr);
    SetField(magnet, "rangeMagnet", 4);
    ItemsCoin* near = PlaceKind<ItemsCoin>("ItemsCoin", {3, 0.45f});
    ItemsCoin* far = PlaceKind<ItemsCoin>("ItemsCoin", {6, 0.45f});
    ASSERT_TRUE(near && far);
    near->GetObject()->SetLocalPosition(eng::Vec3(3, 0.45f, 0.5f));
    const int coins = Coins();
    Steps(1);
    ASSERT_TRUE(magnet->IsMagnet());

    // The area meets the coin in the next step; from the one after, the coin comes 0.1
    // (5 x 0.02) closer each step, flattened to depth 0, and the hero's body takes it on
    // arrival.
    Steps(1);
    EXPECT_EQ(near->GetObject()->Position(), eng::Vec3(3, 0.45f, 0.5f));
    std::vector<float> distances{
        eng::Distance(near->GetObject()->Position().xy(), magnet->GetObject()->Position().xy())};
    while (distances.size() < 60) {
        Steps(1);
        if (!near->GetObject()->ActiveSelf()) break;
        distances.push_back(eng::Distance(near->GetObject()->Position().xy(),
                                          magnet->GetObject()->Position().xy()));
        EXPECT_FLOAT_EQ(near->GetObject()->Position().z, 0);
        EXPECT_NEAR(near->GetObject()->Position().y, magnet->GetObject()->Position().y, 0.02f)
            << "straight at the hero";
    }
    ASSERT_GE(distances.size(), 10u);
    for (size_t i = 1; i < distances.size(); ++i)
        EXPECT_NEAR(distances[i - 1] - distances[i], 0.1f, 1e-3f) << "step " << i;
    EXPECT_FALSE(near->GetObject()->ActiveSelf());
    EXPECT_EQ(Coins(), coins + 1);
    EXPECT_GT(distances.back(), 0.5f) << "taken by the body before reaching the centre";

    // The coin outside the area has not moved.
    EXPECT_TRUE(far->GetObject()->ActiveSelf());
    EXPECT_EQ(far->GetObject()->Position(), eng::Vec3(6, 0.45f, 0));
}

TEST_F(PickupMagnetTest, CoinOneUnitAwayReachesTheStandingHeroInAFifthOfASecond) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    Steps(10);
    ItemsMagnet* magnet = PlaceKind<ItemsMagnet>("ItemsMagnet", hero->Position().xy());
    ASSERT_NE(magnet, nullptr);
    Steps(1);
    ASSERT_TRUE(magnet->IsMagnet());
    Steps(1);  // the magnet's area has met everything around it
    // A coin the hero's body cannot take (its layer ignores the player), so it lands on the
    // magnet's centre instead.
    const eng::Vec2 centre = magnet->GetObject()->Position().xy();
    ItemsCoin* coin = PlaceKind<ItemsCoin>("ItemsCoin", centre + eng::Vec2{1, 0});
    ASSERT_NE(coin, nullptr);
    coin->GetObject()->SetLayer(rt->Settings().LayerNumber("NoCollisionPlayer"));
    Steps(1);  // the area meets the coin
    for (int i = 1; i <= 10; ++i) {
        Steps(1);
        EXPECT_NEAR(eng::Distance(coin->GetObject()->Position().xy(), centre), 1 - 0.1f * i, 1e-4f)
            << "step " << i;
    }
    // The resting hero still settles by a few ten-thousandths; the coin keeps to it.
    EXPECT_LT(eng::Distance(coin->GetObject()->Position().xy(), centre), 1e-3f) << "lands on it";
    Steps(3);
    EXPECT_LT(
        eng::Distance(coin->GetObject()->Position().xy(), magnet->GetObject()->Position().xy()),
        1e-3f)
        << "and stays with it";
}

TEST_F(PickupMagnetQuarterStepTest, RunsOutBelowZeroAndStopsPulling) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    ItemsMagnet* magnet = PlaceKind<ItemsMagnet>("ItemsMagnet", hero->Position().xy());
    ASSERT_NE(magnet, nullptr);
    magnet->timeMagnet = 1;
    SetField(magnet, "rangeMagnet", 30);
    Steps(1);
    ASSERT_TRUE(magnet->IsMagnet());
    Steps(4);
    EXPECT_FLOAT_EQ(magnet->timeMagnet, 0);
    EXPECT_TRUE(magnet->GetObject()->ActiveSelf()) << "0 is not below 0";
    Steps(1);
    EXPECT_FALSE(magnet->GetObject()->ActiveSelf());
    EXPECT_FALSE(magnet->IsMagnet());

    ItemsCoin* coin = PlaceKind<ItemsCoin>("ItemsCoin", {10, 0.45f});
    ASSERT_NE(coin, nullptr);
    Steps(4);
    EXPECT_EQ(coin->GetObject()->Position(), eng::Vec3(10, 0.45f, 0));
}

// A magnet bought while one works: the first to notice the other takes its time.
TEST_F(PickupMagnetQuarterStepTest, TwoMagnetsMeetingBecomeOneWithBothTimes) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    ItemsMagnet* first = PlaceKind<ItemsMagnet>("ItemsMagnet", {0, 0.45f});
    ASSERT_NE(first, nullptr);
    Steps(1);
    ASSERT_TRUE(first->IsMagnet());
    first->timeMagnet = 2;
    ItemsMagnet* bought = PlaceKind<ItemsMagnet>("ItemsMagnet", hero->Position().xy());
    ASSERT_NE(bought, nullptr);
    Steps(1);  // first: 1.75; the new one is taken by the hero
    EXPECT_TRUE(bought->IsMagnet());
    Steps(1);  // both count down (1.5 and 4.75) and meet in each other's area
    std::vector<ItemsMagnet*> left;
    for (ItemsMagnet* m : {first, bought})
        if (m->GetObject()->ActiveSelf()) left.push_back(m);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FLOAT_EQ(left[0]->timeMagnet, 1.5f + 4.75f);
    EXPECT_TRUE(left[0]->IsMagnet());
    Steps(2);
    EXPECT_TRUE(left[0]->GetObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(left[0]->timeMagnet, 6.25f - 0.5f);
}

}  // namespace
}  // namespace pickuptest
