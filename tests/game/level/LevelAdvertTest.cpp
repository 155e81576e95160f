// The advert that ends a level: one interstitial, held until the result screen has been in view
// for a while or the player leaves it, shown through the real advert manager and the simulated
// service.
#include <memory>

#include "engine/platform/AdsSystem.h"
#include "game/core/GameManager.h"
#include "game/level/LevelTestSupport.h"
#include "game/services/AdmobManager.h"
#include "game/ui/level/DisplayGameLevelManager.h"
#include "game/ui/level/DisplayGameOver.h"
#include "game/ui/level/DisplayNotificationManager.h"
#include "game/ui/level/DisplayPanel.h"

namespace leveltest {
namespace {

using eng::AdKind;

class LevelAdvertTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The engine's own simulated service, made quick before anything asks it.
        ads = rt().GetSystem<eng::AdsSystem>();
        ASSERT_NE(ads, nullptr);
        Sim().SetDelays(0, 0);
        Sim().SetRunningTimes(0.1f, 0.1f);
        Sim().SetCloseByItself(true);
        Build({Progress(), Json{{"name", "Adverts"}, {"components", {{{"type", "AdmobManager"}}}}},
               Level(500, 1000), Displays()});
        Settle();
    }
    eng::AdsSimulator& Sim() { return ads->Simulator(); }
    /// Lets the service answer and the game act on the answers.
    void Settle(int rounds = 4) {
        for (int i = 0; i < rounds; ++i) {
            ASSERT_TRUE(Sim().WaitIdle());
            rt().Frame(1 / 60.f);
        }
    }
    int Shows() const {
        return ads->Simulator().Shows(AdKind::Interstitial) +
               ads->Simulator().Shows(AdKind::Rewarded);
    }

    eng::AdsSystem* ads = nullptr;
};

TEST_F(LevelAdvertTest, EachEndShowsOneInterstitialOnceTheResultHasBeenSeenAndNoVideo) {
    ASSERT_TRUE(AdmobManager::instance->HasInterstitial());
    ASSERT_TRUE(AdmobManager::instance->HasRewarded());
    DisplayNotificationManager* notes =
        DisplayGameLevelManager::instance->displayNotificationManager.Get();
    DisplayGameOver* over = notes->displayGameOver.Get();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool leavesAtOnce = i % 2 == 1;
        over->ShowDisplayGameOver(120);
        GameLevelManager::instance->RandomAdmob();
        const int waited = leavesAtOnce ? 30 : 84;  // 0.5 s, or the count and 1.4 s
        for (int frame = 0; frame < waited; ++frame) rt().Frame(1 / 60.f);
        EXPECT_FALSE(Sim().Screen().fullScreen) << "the result stays in view";
        EXPECT_EQ(Shows(), i);

        if (leavesAtOnce) {
            over->EventButtonHome();
            EXPECT_TRUE(Sim().Screen().fullScreen) << "the advert comes as the player leaves";
            EXPECT_TRUE(DisplayPanel::IsShown(over->Group())) << "the way out waits for it";
            over->EventButtonResetLevel();  // a second press meanwhile is ignored
        } else {
            for (int frame = 0; frame < 12 && !Sim().Screen().fullScreen; ++frame)
                rt().Frame(1 / 60.f);
            EXPECT_TRUE(Sim().Screen().fullScreen) << "shown over the result once it was seen";
            EXPECT_TRUE(DisplayPanel::IsShown(over->Group()));
        }
        EXPECT_EQ(Sim().Screen().fullScreenKind, AdKind::Interstitial);
        EXPECT_EQ(Shows(), i + 1);
        for (int frame = 0; frame < 12 && Sim().Screen().fullScreen; ++frame) rt().Frame(1 / 60.f);
        ASSERT_FALSE(Sim().Screen().fullScreen);
        Settle();
        if (!leavesAtOnce) {
            EXPECT_TRUE(DisplayPanel::IsShown(over->Group())) << "back to the result";
            over->EventButtonHome();
            EXPECT_FALSE(Sim().Screen().fullScreen) << "one advert per end";
        }
        EXPECT_FALSE(DisplayPanel::IsShown(over->Group())) << "then the player is on their way";
        EXPECT_FALSE(notes->Leaving());
    }
    EXPECT_EQ(Sim().Shows(AdKind::Rewarded), 0) << "no video that promises a reward";
    EXPECT_EQ(GameManager::instance->gameData.coin, 100);
}

TEST_F(LevelAdvertTest, OnlyTheFirstEndOfALevelShowsAnAdvert) {
    GameLevelManager* level = GameLevelManager::instance.Get();
    GameLevelManager::isPlayGame = true;
    level->GameFinish();
    // The advert comes once the result has been in view.
    for (int frame = 0; frame < 180 && Shows() == 0; ++frame) rt().Frame(1 / 60.f);
    EXPECT_EQ(Shows(), 1);
    for (int frame = 0; frame < 12 && Sim().Screen().fullScreen; ++frame) rt().Frame(1 / 60.f);
    ASSERT_FALSE(Sim().Screen().fullScreen);
    Settle();
    // A boss at the finish or a last hit after it, once the result stands.
    level->GameOver();
    level->GameFinish();
    for (int frame = 0; frame < 180; ++frame) rt().Frame(1 / 60.f);
    Settle();
    EXPECT_EQ(Shows(), 1);
    EXPECT_FALSE(Sim().Screen().fullScreen);
}

}  // namespace
}  // namespace leveltest
