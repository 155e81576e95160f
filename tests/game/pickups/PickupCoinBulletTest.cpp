// Coins and single bullets: who collects them, what they add, and how they go.
#include <gtest/gtest.h>

#include "PickupTestSupport.h"
#include "game/pickups/ItemsBullet.h"
#include "game/pickups/ItemsCoin.h"

namespace pickuptest {
namespace {

using PickupCoinBulletTest = PickupTest;

// Puts a hero or a plain body on a pickup, steps the runtime, and compares the coin total or the
// hero's bullet stock with the value read just before. A coin goes inactive in the step that
// collects it. A bullet first switches its collider off and plays its animation, and goes inactive
// only when that ends. Totals are compared as differences, so no test relies on a starting amount.
TEST_F(PickupCoinBulletTest, HeroBodyCollectsTheCoinsAndItGoesWithItsSound) {
    BuildLevel();
    Stand(CharacterHero::HeroBlue, 0);
    ItemsCoin* coin = PlaceKind<ItemsCoin>("ItemsCoin", {3, 0.45f});
    ASSERT_NE(coin, nullptr);
    // Three differs from the one coin that an unchanged template adds in the later tests, so the
    // total shows that this field is used.
    SetField(coin, "numberCoin", 3);
    SetField(coin, "volumeSoundCoin", 0.5f);
    const int before = Coins();
    Steps(2);
    EXPECT_TRUE(coin->GetObject()->ActiveSelf()) << "out of reach, it waits";
    EXPECT_EQ(Coins(), before);

    // Moving the hero only sets his position; the contact is noticed in the step that follows.
    pm->tfHeroPlay->SetPosition(eng::Vec3(3, 0.45f, 0));
    Steps(1);
    EXPECT_FALSE(coin->GetObject()->ActiveSelf());
    EXPECT_EQ(Coins(), before + 3);
    EXPECT_EQ(SfxPlaying(), "audio/sfx/coin.wav");
    EXPECT_FLOAT_EQ(SfxVolume("audio/sfx/coin.wav"), 0.5f);
}

TEST_F(PickupCoinBulletTest, OnlyBodiesOnThePlayerLayerCollectCoins) {
    BuildLevel();
    Stand(CharacterHero::HeroBlue, 0);
    // The first case has the right tag on the wrong layer and the last the reverse, which shows
    // that the layer decides and the tag plays no part.
    struct Case {
        const char* layer;
        const char* tag;
        bool collected;
    } cases[] = {
        {"Enemy", "Player", false}, {"Default", "Untagged", false}, {"Player", "Untagged", true}};
    // The coins lie at 10, 20 and 30, away from the hero standing at 0, so only the visitor can
    // collect them.
    float x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        ItemsCoin* coin = PlaceKind<ItemsCoin>("ItemsCoin", {x, 3});
        ASSERT_NE(coin, nullptr);
        const int before = Coins();
        Body("Visitor", {x, 3}, c.layer, c.tag);
        Steps(2);
        EXPECT_EQ(coin->GetObject()->ActiveSelf(), !c.collected);
        EXPECT_EQ(Coins(), before + (c.collected ? 1 : 0));
        x += 10;
    }
}

TEST_F(PickupCoinBulletTest, CoinWithoutSoundIsStillCollected) {
    BuildLevel();
    Stand(CharacterHero::HeroRed, 0);
    ItemsCoin* coin = PlaceKind<ItemsCoin>("ItemsCoin", {0, 0.45f});
    ASSERT_NE(coin, nullptr);
    // The sound has to be cleared before the first step, because the coin already lies on the hero
    // and is taken in that step.
    SetField(coin, "acSoundCoin", nullptr);
    const int before = Coins();
    Steps(1);
    EXPECT_FALSE(coin->GetObject()->ActiveSelf());
    EXPECT_EQ(Coins(), before + 1);
    EXPECT_EQ(SfxPlaying(), "");
}

TEST_F(PickupCoinBulletTest, EachHerosBulletGoesToThatHerosStockAndHidesAfterItsAnimation) {
    BuildLevel();
    struct Case {
        CharacterHero hero;
        const char* pickup;
    } cases[] = {{CharacterHero::HeroRed, "ItemsBulletRed"},
                 {CharacterHero::HeroBlue, "ItemsBulletBlue"},
                 {CharacterHero::HeroGreen, "ItemsBulletGreen"}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickup);
        Stand(c.hero, x);
        Steps(1);
        ItemsBullet* item = PlaceKind<ItemsBullet>(c.pickup, {x + 3, 0.45f});
        ASSERT_NE(item, nullptr);
        // The hero a bullet belongs to comes with its template; nothing here sets it.
        EXPECT_EQ(item->BulletHero(), c.hero);
        const int stock = game->GetBullet(c.hero);
        pm->tfHeroPlay->SetPosition(eng::Vec3(x + 3, 0.45f, 0));
        Steps(1);
        EXPECT_EQ(game->GetBullet(c.hero), stock + 1);
        EXPECT_EQ(SfxPlaying(), "audio/sfx/pickup.wav");
        // The collider goes off in the same step that adds the bullet, so the hero standing in the
        // pickup while it is still active cannot take it twice.
        EXPECT_FALSE(item->GetObject()->GetComponent<eng::Collider>()->Enabled());
        EXPECT_TRUE(Anim(item)->GetBool("isEat"));
        EXPECT_TRUE(item->GetObject()->ActiveSelf()) << "its animation plays first";

        // The sparkle ends by hiding the pickup; standing in it meanwhile adds nothing more.
        EXPECT_TRUE(StepUntil([&] { return !item->GetObject()->ActiveSelf(); }, 60));
        EXPECT_EQ(game->GetBullet(c.hero), stock + 1);
        x += 20;
    }
    // Checked once after the loop, so it covers all three kinds of bullet.
    EXPECT_FALSE(eng::Log::Contains("Not Character Hero"));
}

TEST_F(PickupCoinBulletTest, BlueBulletIsIgnoredByRedAndTakenLaterByBlue) {
    BuildLevel();
    Stand(CharacterHero::HeroRed, 0);
    ItemsBullet* item = PlaceKind<ItemsBullet>("ItemsBulletBlue", {0, 0.45f});
    ASSERT_NE(item, nullptr);
    const int red = game->GetBullet(CharacterHero::HeroRed);
    const int blue = game->GetBullet(CharacterHero::HeroBlue);
    // Five steps of contact with the wrong hero must not use the pickup up: its collider stays on,
    // ready for the right one.
    Steps(5);
    EXPECT_TRUE(item->GetObject()->GetComponent<eng::Collider>()->Enabled());
    EXPECT_FALSE(Anim(item)->GetBool("isEat"));
    EXPECT_EQ(game->GetBullet(CharacterHero::HeroRed), red);
    EXPECT_EQ(game->GetBullet(CharacterHero::HeroBlue), blue);
    EXPECT_EQ(SfxPlaying(), "");

    // The blue hero takes the red one's place, and with it the pickup.
    pm->ChangeHero(CharacterHero::HeroBlue);
    Steps(1);
    EXPECT_EQ(game->GetBullet(CharacterHero::HeroBlue), blue + 1);
    EXPECT_EQ(game->GetBullet(CharacterHero::HeroRed), red);
    EXPECT_TRUE(Anim(item)->GetBool("isEat"));
}

}  // namespace
}  // namespace pickuptest
