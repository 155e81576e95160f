// A purchase and a paid reward reach storage at once: killed right after either, with no
// unlock and no quit, the next start has them.
#include <gtest/gtest.h>

#include <string>

#include "PauseShopTestSupport.h"
#include "game/support/KillSupport.h"
#include "game/ui/level/DisplayShopGame.h"

namespace pauseshoptest {
namespace {

class ShopKillTest : public PauseShopTest {
protected:
    void SetUp() override {
        PauseShopTest::SetUp();
        if (HasFatalFailure()) return;
        PlayBegins();
        Tap("Controls/Shop");
        ASSERT_TRUE(DisplayPanel::IsShown(shop->Group()));
    }
};

TEST_F(ShopKillTest, APurchase) {
    ASSERT_EQ(game->gameData.coin, 100);
    ASSERT_TRUE(gametest::KilledRightAfter([&] { shop->EventButtonBuyBulletGreen(); }));
    EXPECT_EQ(gametest::ProgressAtNextStart(root),
              "coin 90\nbulletHeroRed 5\nbulletHeroBlue 5\nbulletHeroGreen 6\n"
              "level 1 point 0 star 0\n");
}

TEST_F(ShopKillTest, ARewardedVideo) {
    Tap("Other/Shop/Video");
    ASSERT_TRUE(Ads().Screen().fullScreen);
    // The video ends and its reward is handed to the game, which takes it up on its next
    // frame: that frame is the copy's last.
    Ads().Advance(kVideoSeconds + 0.1f);
    ASSERT_TRUE(Ads().WaitIdle());
    ASSERT_EQ(game->gameData.coin, 100);
    ASSERT_TRUE(gametest::KilledRightAfter([&] { Step(); }));
    EXPECT_EQ(gametest::ProgressAtNextStart(root),
              "coin 150\nbulletHeroRed 5\nbulletHeroBlue 5\nbulletHeroGreen 5\n"
              "level 1 point 0 star 0\n");
}

}  // namespace
}  // namespace pauseshoptest
