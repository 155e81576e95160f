// The shop in the test level: it stops the game clock while open, sells bullets and power-ups
// for the saved coins exactly at their prices (and never on credit), and pays 50 coins for a
// rewarded video watched to its end.
#include <algorithm>

#include "PauseShopTestSupport.h"
#include "game/pickups/ItemsHaloUndying.h"
#include "game/pickups/ItemsMagnet.h"

namespace pauseshoptest {
namespace {

// Every test begins with play under way, 100 coins, stocks of 2 red, 4 blue and 6 green bullets,
// and six different prices. The tests press widgets by their path and then compare three places
// that must agree: the game data, the labels of the shop and the status bar, and the root objects
// of the scene.
struct ShopTest : PauseShopTest {
    void SetUp() override {
        PauseShopTest::SetUp();
        PlayBegins();
        // Prices that differ, so that a button wired to the wrong price shows.
        shop->coinBuyBulletRed = 3;
        shop->coinBuyBulletBlue = 5;
        shop->coinBuyBulletGreen = 7;
        shop->coinBuyEnergy = 11;
        shop->coinBuyMagnet = 13;
        shop->coinBuyUndying = 17;
        // The level's own templates have to be kept before the next three lines replace them,
        // because some tests put them back to try the real pickups and read their durations.
        shipped = {shop->objEnergy, shop->objMagnet, shop->objUndying};
        // The arguments are 4 seconds and strength 2: the info line reads "Ram foes for 4 s", and
        // ratePower() is 2 once the pickup is taken.
        shop->objEnergy = EnergyPickup(4, 2);
        shop->objMagnet = Pickup("Magnet Pickup");
        shop->objUndying = Pickup("Halo Pickup");
        // Enough for one of each item: 3 + 5 + 7 + 11 + 13 + 17 is 56, so 44 would remain and no
        // purchase in a loop over the cards fails for want of coins.
        game->gameData.coin = 100;
        game->gameData.bulletHeroRed = 2;
        game->gameData.bulletHeroBlue = 4;
        game->gameData.bulletHeroGreen = 6;
    }
    // A failed ASSERT returns from this helper only and the calling test goes on, so later
    // failures in a test can stem from a shop that never opened.
    void Open() {
        Tap("Controls/Shop");
        ASSERT_TRUE(DisplayPanel::IsShown(shop->Group()));
    }
    // Builds the path only, such as "Other/Shop/Bullet Red/Buy"; the caller passes it to Tap or
    // Widget.
    std::string Buy(const char* card) { return std::string("Other/Shop/") + card + "/Buy"; }
    int Stock(CharacterHero hero) const { return game->GetBullet(hero); }

    struct {
        eng::Template energy, magnet, undying;
    } shipped;
};

TEST_F(ShopTest, OpeningStopsTheClockAndShowsTheCoinsAndPrices) {
    EXPECT_FALSE(DisplayPanel::IsShown(shop->Group())) << "hidden at the level start";
    // Differs from the 100 of SetUp and is set before opening, so a "37" on the label proves that
    // the coins are read when the shop opens.
    game->gameData.coin = 37;
    Open();
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(TextOf(shop->textCoin), "37");
    EXPECT_EQ(TextOf(shop->textBuyBulletRed), "3");
    EXPECT_EQ(TextOf(shop->textBuyBulletBlue), "5");
    EXPECT_EQ(TextOf(shop->textBuyBulletGreen), "7");
    EXPECT_EQ(TextOf(shop->textBuyItemsEnergy), "11");
    EXPECT_EQ(TextOf(shop->textBuyItemsMagnet), "13");
    EXPECT_EQ(TextOf(shop->textBuyItemsUndying), "17");
    // Taken while the clock stands and used twice: as the exact value after 20 frames, and as the
    // lower bound once the shop has closed.
    const double time = eng::Time::time;
    Step(20);
    // Compared without tolerance, since a stopped clock adds nothing at all, not even a rounding
    // error.
    EXPECT_EQ(eng::Time::time, time);

    Tap("Other/Shop/Close");
    EXPECT_FALSE(DisplayPanel::IsShown(shop->Group()));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
    EXPECT_FALSE(BannerShown());
    Step(5);
    EXPECT_GT(eng::Time::time, time);
}

TEST_F(ShopTest, EscapeClosesTheShopWithoutOpeningThePause) {
    Open();
    Key(eng::Key::Escape);
    EXPECT_FALSE(DisplayPanel::IsShown(shop->Group()));
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group())) << "the covered pause button stays dead";
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
}

TEST_F(ShopTest, EachBulletButtonSellsOneBulletOfItsHeroAtItsPrice) {
    struct Case {
        const char* card;
        CharacterHero hero;
        int price;
        // A pointer to member, so the table can name a label before it is looked up on the bar
        // with bar->*c.label.
        eng::Ref<eng::Text> DisplayAttributePlayer::*label;
    } cases[] = {
        {"Bullet Red", CharacterHero::HeroRed, 3, &DisplayAttributePlayer::textBulletRed},
        {"Bullet Blue", CharacterHero::HeroBlue, 5, &DisplayAttributePlayer::textBulletBlue},
        {"Bullet Green", CharacterHero::HeroGreen, 7, &DisplayAttributePlayer::textBulletGreen},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Coins and stocks are read anew for each card because the purchases add up: the coins go
        // 100, 97, 92, 85.
        const int coins = game->gameData.coin;
        const int red = Stock(CharacterHero::HeroRed), blue = Stock(CharacterHero::HeroBlue),
                  green = Stock(CharacterHero::HeroGreen);
        Tap(Buy(c.card));
        EXPECT_EQ(game->gameData.coin, coins - c.price);
        // The comparison adds 1 for the hero whose card was pressed and 0 for the others. For
        // "Bullet Blue" the stocks go from 3, 4, 6 to 3, 5, 6, so a bullet credited to the wrong
        // hero fails two of these checks.
        EXPECT_EQ(Stock(CharacterHero::HeroRed), red + (c.hero == CharacterHero::HeroRed));
        EXPECT_EQ(Stock(CharacterHero::HeroBlue), blue + (c.hero == CharacterHero::HeroBlue));
        EXPECT_EQ(Stock(CharacterHero::HeroGreen), green + (c.hero == CharacterHero::HeroGreen));
        EXPECT_EQ(TextOf(bar->*c.label), std::to_string(Stock(c.hero)));
        EXPECT_EQ(TextOf(shop->textCoin), std::to_string(coins - c.price));
        EXPECT_EQ(TextOf(bar->textCoin), std::to_string(coins - c.price));
    }
    EXPECT_TRUE(DisplayPanel::IsShown(shop->Group())) << "buying leaves the shop open";
    // Bullets go straight into the stock; unlike a power-up, they leave no object in the scene.
    EXPECT_TRUE(Roots("Energy Pickup").empty());
}

TEST_F(ShopTest, EachPowerUpButtonPutsItsPickupWhereTheHeroStands) {
    struct Case {
        const char* card;
        const char* pickup;
        int price;
    } cases[] = {{"Energy", "Energy Pickup", 11},
                 {"Magnet", "Magnet Pickup", 13},
                 {"Undying", "Halo Pickup", 17}};
    eng::Object* hero = player->tfHeroPlay.Get();
    ASSERT_NE(hero, nullptr);
    hero->SetRotation(15);  // the copy is unrotated all the same
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        const int coins = game->gameData.coin;
        const int stocks = Stock(CharacterHero::HeroRed) + Stock(CharacterHero::HeroBlue) +
                           Stock(CharacterHero::HeroGreen);
        Tap(Buy(c.card));
        std::vector<eng::Object*> copies = Roots(c.pickup);
        // Exactly one, since each card has its own pickup name and nothing is collected while the
        // clock stands.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0]->Parent(), nullptr);
        // Can be compared exactly because the hero does not move between the purchase and this
        // check: the clock is stopped.
        EXPECT_EQ(copies[0]->Position(), hero->Position());
        EXPECT_FLOAT_EQ(copies[0]->Rotation(), 0);
        EXPECT_EQ(game->gameData.coin, coins - c.price);
        EXPECT_EQ(TextOf(shop->textCoin), std::to_string(coins - c.price));
        // The sum is enough here, as a power-up must add to none of the three stocks.
        EXPECT_EQ(Stock(CharacterHero::HeroRed) + Stock(CharacterHero::HeroBlue) +
                      Stock(CharacterHero::HeroGreen),
                  stocks);
    }
}

TEST_F(ShopTest, APurchaseGoesThroughAtExactlyThePriceAndNeverBelowIt) {
    struct Case {
        const char* card;
        int price;
        const char* pickup;  // nullptr: a bullet
    } cases[] = {{"Bullet Red", 3, nullptr},      {"Bullet Blue", 5, nullptr},
                 {"Bullet Green", 7, nullptr},    {"Energy", 11, "Energy Pickup"},
                 {"Magnet", 13, "Magnet Pickup"}, {"Undying", 17, "Halo Pickup"}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // One starting sum serves both halves of the round: it must be unchanged after the refusal
        // and one higher after the sale of a bullet.
        const int stocks = Stock(CharacterHero::HeroRed) + Stock(CharacterHero::HeroBlue) +
                           Stock(CharacterHero::HeroGreen);
        // Counted rather than assumed to be zero, so the checks below ask only for the change; for
        // a bullet the number is not used.
        const size_t copies = c.pickup ? Roots(c.pickup).size() : 0;

        // One coin short: nothing at all happens.
        game->gameData.coin = c.price - 1;
        // A refused purchase that still redrew the label would write the unchanged number and go
        // unnoticed. The marker text shows any write.
        shop->textCoin->SetText("untouched");
        Tap(Buy(c.card));
        EXPECT_EQ(game->gameData.coin, c.price - 1);
        EXPECT_EQ(TextOf(shop->textCoin), "untouched");
        EXPECT_EQ(Stock(CharacterHero::HeroRed) + Stock(CharacterHero::HeroBlue) +
                      Stock(CharacterHero::HeroGreen),
                  stocks);
        if (c.pickup) {
            EXPECT_EQ(Roots(c.pickup).size(), copies);
        }

        // Exactly the price: sold, and the shop shows 0.
        game->gameData.coin = c.price;
        Tap(Buy(c.card));
        // Together the two halves pin the limit: a red bullet at 3 coins is refused with 2 and
        // sold with 3, leaving 0. A test for strictly more coins than the price would fail here.
        EXPECT_EQ(game->gameData.coin, 0);
        EXPECT_EQ(TextOf(shop->textCoin), "0");
        if (c.pickup) {
            EXPECT_EQ(Roots(c.pickup).size(), copies + 1);
        } else {
            EXPECT_EQ(Stock(CharacterHero::HeroRed) + Stock(CharacterHero::HeroBlue) +
                          Stock(CharacterHero::HeroGreen),
                      stocks + 1);
        }
    }
}

TEST_F(ShopTest, APowerUpWithNothingToCopyIsNotSold) {
    // With 100 coins and a price of 13 the missing template is the only reason left to refuse, so
    // unchanged coins show that nothing is charged for a pickup that cannot be made.
    shop->objMagnet = {};
    Open();
    Tap(Buy("Magnet"));
    EXPECT_EQ(game->gameData.coin, 100);
    EXPECT_TRUE(Roots("Magnet Pickup").empty());
}

TEST_F(ShopTest, BuyingABlueBulletDrawsTheAttackButtonForAnEmptyRedHero) {
    player->ChangeHero(CharacterHero::HeroRed);
    game->gameData.bulletHeroRed = 0;
    game->gameData.bulletHeroBlue = 0;
    // Switches the button off first, so that finding it enabled at the end can only be the work of
    // the purchase.
    controls->EffectButtonAttack(false);
    Open();
    Tap(Buy("Bullet Blue"));
    EXPECT_EQ(Stock(CharacterHero::HeroBlue), 1);
    // The button follows the stock reported last, not that of the active hero: red is still at 0,
    // but the purchase reports a blue stock of 1.
    EXPECT_TRUE(controls->BT_Attack->Enabled());
}

TEST_F(ShopTest, TwoEnergyPurchasesWaitForPlayAndAreBothCollected) {
    Open();
    Tap(Buy("Energy"));
    Tap(Buy("Energy"));
    // These pointers are used again after the pickups are taken; that works because a used energy
    // pickup is switched off and can still be asked for its state.
    std::vector<eng::Object*> copies = Roots("Energy Pickup");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->Position(), copies[1]->Position());
    // The frames run but game time does not, so both copies lie on the hero's spot without being
    // picked up.
    Step(30);
    EXPECT_FALSE(player->isPlayerEnergy()) << "nothing is collected while the clock stands";
    EXPECT_TRUE(copies[0]->ActiveSelf() && copies[1]->ActiveSelf());

    Tap("Other/Shop/Close");
    Step(3);
    EXPECT_FALSE(copies[0]->ActiveSelf());
    EXPECT_FALSE(copies[1]->ActiveSelf());
    EXPECT_TRUE(player->isPlayerEnergy());
    // Strength does not add up: two pickups of strength 2 give 2, not 4.
    EXPECT_FLOAT_EQ(player->ratePower(), 2);
    // The same strength twice: the second adds its time to the first.
    EXPECT_GT(player->timeEffectEnergy, 7.8f);
    // 4 s and 4 s make 8 at most. The 0.2 s below that leaves room for the frames stepped since
    // closing, while a second pickup that merely restarted the time would give no more than 4.
    EXPECT_LE(player->timeEffectEnergy, 8);
}

TEST_F(ShopTest, TheShippedPowerUpsAreTakenByTheHeroOnceTheShopCloses) {
    // Stops here if the level has no template for one of the items, since the purchases below
    // could then not succeed.
    ASSERT_TRUE(shipped.energy && shipped.magnet && shipped.undying);
    shop->objEnergy = shipped.energy;
    shop->objMagnet = shipped.magnet;
    shop->objUndying = shipped.undying;
    Open();
    // The copy a purchase adds to the scene's roots.
    auto bought = [this](const char* card, const std::string& name) -> eng::Object* {
        // The level may already hold roots of the same name, so the bought copy is recognised as
        // the one that was absent before the tap.
        std::vector<eng::Object*> before = Roots(name);
        Tap(Buy(card));
        for (eng::Object* o : Roots(name))
            if (std::find(before.begin(), before.end(), o) == before.end()) return o;
        // A purchase that added nothing is caught by the ASSERT after the three calls, before any
        // of the pointers is used.
        return nullptr;
    };
    eng::Object* energy = bought("Energy", "ItemEnergy");
    eng::Object* magnet = bought("Magnet", "ItemsMagnet");
    eng::Object* halo = bought("Undying", "ItemsHaloUndying");
    ASSERT_TRUE(energy && magnet && halo);
    // 59 coins are left, so each of the three was charged once.
    EXPECT_EQ(game->gameData.coin, 100 - 11 - 13 - 17);
    Step(20);
    EXPECT_TRUE(energy->ActiveSelf());
    EXPECT_FALSE(player->isPlayerEnergy());

    Tap("Other/Shop/Close");
    Step(5);
    EXPECT_FALSE(energy->ActiveSelf()) << "the energy pickup is used up";
    EXPECT_TRUE(player->isPlayerEnergy());
    // The energy pickup is gone after use, but the magnet and the halo stay in the scene and carry
    // their effect themselves, so their own components are asked.
    EXPECT_TRUE(magnet->GetComponent<ItemsMagnet>()->IsMagnet());
    EXPECT_TRUE(halo->GetComponent<ItemsHaloUndying>()->IsEffect());
    EXPECT_TRUE(player->isPlayerUndying);
    // Both follow the hero while they work.
    Step(20);
    // Read after the frames have run, because the hero moves on; the 0.2 allowed below covers a
    // small lag behind him.
    const float heroX = player->tfHeroPlay->Position().x;
    EXPECT_NEAR(magnet->Position().x, heroX, 0.2f);
    EXPECT_NEAR(halo->Position().x, heroX, 0.2f);
}

TEST_F(ShopTest, AVideoWatchedToItsEndPaysFiftyCoinsOnce) {
    Open();
    Tap("Other/Shop/Video");
    // Everything after this relies on a video being on the screen, so the test stops if the tap
    // did not start one.
    ASSERT_TRUE(Ads().Screen().fullScreen);
    EXPECT_EQ(Ads().Screen().fullScreenKind, eng::AdKind::Rewarded);
    EXPECT_EQ(game->gameData.coin, 100) << "nothing before the end";
    // The video runs in real time although the game's clock stands.
    for (int i = 0; i < 200 && game->gameData.coin == 100; ++i) {
        Step();
        ASSERT_TRUE(Ads().WaitIdle());
    }
    EXPECT_EQ(game->gameData.coin, 150);
    EXPECT_EQ(TextOf(shop->textCoin), "150");
    EXPECT_EQ(TextOf(bar->textCoin), "150");
    // Closing after the reward is a separate event that must not pay again. The ten frames that
    // follow give a late second payment time to show up.
    Ads().CloseShown();
    for (int i = 0; i < 10; ++i) {
        Step();
        ASSERT_TRUE(Ads().WaitIdle());
    }
    EXPECT_EQ(game->gameData.coin, 150) << "one reward per video";
    EXPECT_TRUE(DisplayPanel::IsShown(shop->Group()));
    // The end of the video must not start the game's clock, as the shop is still open over the
    // level.
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0);
}

TEST_F(ShopTest, AVideoClosedEarlyOrNotReadyPaysNothing) {
    Open();
    Tap("Other/Shop/Video");
    ASSERT_TRUE(Ads().Screen().fullScreen);
    // Five frames into the video no reward has been earned yet, so the close that follows counts
    // as an early one.
    Step(5);
    Ads().CloseShown();
    // Runs long enough for a reward that arrives late to be noticed and for the next video to
    // load.
    for (int i = 0; i < 120; ++i) {
        Step();
        ASSERT_TRUE(Ads().WaitIdle());
    }
    EXPECT_EQ(game->gameData.coin, 100);
    EXPECT_EQ(TextOf(shop->textCoin), "100");

    // The next video has loaded after the close; one the service will not show answers at once.
    ASSERT_TRUE(AdmobManager::instance->HasRewarded());
    eng::AdKindBehaviour refuse;
    refuse.canShow = false;
    Ads().SetKindBehaviour(eng::AdKind::Rewarded, refuse);
    const int shows = Ads().Shows(eng::AdKind::Rewarded);
    Tap("Other/Shop/Video");
    EXPECT_FALSE(Ads().Screen().fullScreen);
    // The count of shows must not move either: the refused video never reached the screen, not
    // even for a moment.
    EXPECT_EQ(Ads().Shows(eng::AdKind::Rewarded), shows);
    Step(10);
    EXPECT_EQ(game->gameData.coin, 100);
}

TEST_F(ShopTest, EachItemSaysWhatItIsWhatItDoesForHowLongAndHowManyThePlayerHas) {
    // The energy template stays at 4 s on purpose. Next to the shipped 5 s it shows that the
    // seconds in the text are read from the template and not fixed.
    shop->objMagnet = shipped.magnet;
    shop->objUndying = shipped.undying;
    Open();
    EXPECT_EQ(TextOf(shop->textOwnedBulletRed), "You have 2");
    EXPECT_EQ(TextOf(shop->textOwnedBulletBlue), "You have 4");
    EXPECT_EQ(TextOf(shop->textOwnedBulletGreen), "You have 6");
    for (const auto* owned :
         {&shop->textOwnedItemsEnergy, &shop->textOwnedItemsMagnet, &shop->textOwnedItemsUndying})
        EXPECT_EQ(TextOf(*owned), "You have 0");
    // Durations come from the pickups themselves: 4 s here, the shipped 5 s for the others.
    EXPECT_EQ(TextOf(shop->textInfoItemsEnergy), "Ram foes for 4 s");
    EXPECT_EQ(TextOf(shop->textInfoItemsMagnet), "Pulls coins, 5 s");
    EXPECT_EQ(TextOf(shop->textInfoItemsUndying), "No harm for 5 s");
    EXPECT_FLOAT_EQ(DisplayShopGame::ItemSeconds(shipped.energy), 5);
    EXPECT_EQ(TextOf(Widget("Other/Shop/Undying/Caption")->GetComponent<eng::Text>()), "Shield");

    Tap(Buy("Bullet Blue"));
    Tap(Buy("Energy"));
    Tap(Buy("Energy"));
    // The four purchases cost 5 + 11 + 11 + 13 = 40 of the 100 coins, so none is refused.
    Tap(Buy("Magnet"));
    EXPECT_EQ(TextOf(shop->textOwnedBulletBlue), "You have 5");
    EXPECT_EQ(TextOf(shop->textOwnedItemsEnergy), "You have 2") << "bought, not yet picked up";
    EXPECT_EQ(TextOf(shop->textOwnedItemsMagnet), "You have 1");

    // Once play picks them up they are used, not owned.
    Tap("Other/Shop/Close");
    Step(10);
    Open();
    EXPECT_EQ(TextOf(shop->textOwnedItemsEnergy), "You have 0");
    // The magnet lasts 5 s and is still at work after ten frames, so being in the scene is not
    // enough to count as owned; a pickup that has begun its effect is left out.
    EXPECT_EQ(TextOf(shop->textOwnedItemsMagnet), "You have 0");
}

TEST_F(ShopTest, ItemsThatCostMoreThanTheCoinsLookUnavailable) {
    // Both colours are taken before the shop opens with too few coins, so they are the normal ones
    // to compare with.
    const eng::Color buyColour =
        Widget("Other/Shop/Energy/Buy")->GetComponent<eng::Image>()->GetColor();
    const eng::Color priceColour = shop->textBuyItemsEnergy->GetColor();
    game->gameData.coin = 6;  // prices 3, 5, 7, 11, 13, 17
    Open();
    struct Case {
        const char* card;
        const eng::Ref<eng::Text>* price;
        // Holds for 6 coins: the prices 3 and 5 can be paid, 7 and above cannot.
        bool available;
    } cases[] = {{"Bullet Red", &shop->textBuyBulletRed, true},
                 {"Bullet Blue", &shop->textBuyBulletBlue, true},
                 {"Bullet Green", &shop->textBuyBulletGreen, false},
                 {"Energy", &shop->textBuyItemsEnergy, false},
                 {"Magnet", &shop->textBuyItemsMagnet, false},
                 {"Undying", &shop->textBuyItemsUndying, false}};
    // Passing true expects the normal colours on every card; passing false uses the table's column
    // for 6 coins.
    auto check = [&](bool all) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.card);
            const bool available = all || c.available;
            EXPECT_EQ(Widget(Buy(c.card))->GetComponent<eng::Image>()->GetColor(),
                      available ? buyColour : DisplayShopGame::kColorBuyShort);
            EXPECT_EQ((*c.price)->GetColor(),
                      available ? priceColour : DisplayShopGame::kColorPriceShort);
        }
    };
    check(false);
    Tap(Buy("Bullet Green"));
    EXPECT_EQ(game->gameData.coin, 6) << "a press on it is ignored";

    // A paid video makes them all affordable while the shop stays open.
    Tap("Other/Shop/Video");
    for (int i = 0; i < 200 && game->gameData.coin == 6; ++i) {
        Step();
        ASSERT_TRUE(Ads().WaitIdle());
    }
    // 6 + 50 coins, more than the dearest price of 17, so no card may keep its unavailable
    // colours.
    ASSERT_EQ(game->gameData.coin, 56);
    Ads().CloseShown();
    Step(2);
    check(true);
}

TEST_F(ShopTest, AVideoThatIsNotReadySaysSoUntilOneIs) {
    Open();
    EXPECT_EQ(TextOf(shop->textVideo), "Watch a video  +50");
    Tap("Other/Shop/Close");

    eng::AdKindBehaviour none;
    none.fill = eng::AdFill::NoFill;
    // Set only after a video has already loaded, so the next press still plays that one and the
    // empty answer meets the load that follows it.
    Ads().SetKindBehaviour(eng::AdKind::Rewarded, none);
    Tap("Controls/Shop");
    Tap("Other/Shop/Video");  // this one plays; the next load finds nothing
    Ads().CloseShown();
    for (int i = 0; i < 5; ++i) {
        Step();
        ASSERT_TRUE(Ads().WaitIdle());
    }
    ASSERT_FALSE(AdmobManager::instance->RewardedReady());
    EXPECT_EQ(TextOf(shop->textVideo), "Video not ready");
    // Counted just before the press, so the load that already came back empty is not mistaken for
    // the one the press asks for.
    const int loads = Ads().LoadsRequested(eng::AdKind::Rewarded);
    Tap("Other/Shop/Video");
    EXPECT_FALSE(Ads().Screen().fullScreen);
    EXPECT_EQ(TextOf(shop->textVideo), "Video not ready");
    EXPECT_EQ(Ads().LoadsRequested(eng::AdKind::Rewarded), loads + 1) << "the press asks again";
    EXPECT_EQ(game->gameData.coin, 100);
    // That load's empty answer is taken up before the service fills again: while it is on its
    // way a press asks for nothing more, and the retry after it would come seconds later.
    ASSERT_TRUE(Ads().WaitIdle());
    Step();

    // An empty behaviour restores the defaults, under which a load is filled again.
    Ads().SetKindBehaviour(eng::AdKind::Rewarded, {});
    Tap("Other/Shop/Video");
    for (int i = 0; i < 5; ++i) {
        Step();
        ASSERT_TRUE(Ads().WaitIdle());
    }
    // The text changes back while the shop stays open; it need not be closed and opened again.
    EXPECT_EQ(TextOf(shop->textVideo), "Watch a video  +50");
}

TEST_F(ShopTest, EitherScreenClosingRestartsTheClockAndTheLevelStartClosesBoth) {
    Open();
    // Called directly, since the open shop covers the pause button and a tap would not reach it.
    pause->OnDisplayGamePause();
    ASSERT_FLOAT_EQ(eng::Time::timeScale, 0);
    shop->OffDisplayShopGame();
    EXPECT_TRUE(DisplayPanel::IsShown(pause->Group()));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1) << "one clock, no count of who stopped it";

    // Opened again so that both panels are showing and the clock stands when the hub hides
    // everything.
    shop->OnDisplayShopGame();
    ASSERT_FLOAT_EQ(eng::Time::timeScale, 0);
    hub->OffAllDisplay();
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group()));
    EXPECT_FALSE(DisplayPanel::IsShown(shop->Group()));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
    EXPECT_FALSE(BannerShown());
}

// Uses a bare object and no fixture, because SetUp of ShopTest overwrites the very prices checked
// here.
TEST(ShopDefaultsTest, EveryPriceIsTenCoins) {
    DisplayShopGame shop;
    for (int price : {shop.coinBuyBulletRed, shop.coinBuyBulletBlue, shop.coinBuyBulletGreen,
                      shop.coinBuyEnergy, shop.coinBuyMagnet, shop.coinBuyUndying})
        EXPECT_EQ(price, 10);
    EXPECT_EQ(DisplayShopGame::kCoinRewardedVideo, 50);
}

}  // namespace
}  // namespace pauseshoptest
