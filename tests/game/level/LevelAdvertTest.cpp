// The advert that ends a level: one full-screen advert, an interstitial or a rewarded video
// chosen evenly at random, shown through the real advert manager and the simulated service.
#include <memory>

#include "engine/platform/AdsSystem.h"
#include "game/core/GameManager.h"
#include "game/level/LevelTestSupport.h"
#include "game/services/AdmobManager.h"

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
               Level(500, 1000)});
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

TEST_F(LevelAdvertTest, EachEndShowsOneAdvertOfEitherKindAndNoVideoPays) {
    ASSERT_TRUE(AdmobManager::instance->HasInterstitial());
    ASSERT_TRUE(AdmobManager::instance->HasRewarded());
    for (int i = 0; i < 24; ++i) {
        GameLevelManager::instance->RandomAdmob();
        EXPECT_EQ(Shows(), i + 1);
        EXPECT_TRUE(Sim().Screen().fullScreen);
        // Watched to its end, then the next one loads.
        for (int frame = 0; frame < 12 && Sim().Screen().fullScreen; ++frame) rt().Frame(1 / 60.f);
        ASSERT_FALSE(Sim().Screen().fullScreen);
        Settle();
    }
    EXPECT_GT(Sim().Shows(AdKind::Interstitial), 4);
    EXPECT_GT(Sim().Shows(AdKind::Rewarded), 4);
    EXPECT_EQ(GameManager::instance->gameData.coin, 100);
}

TEST_F(LevelAdvertTest, OnlyTheFirstEndOfALevelShowsAnAdvert) {
    GameLevelManager* level = GameLevelManager::instance.Get();
    GameLevelManager::isPlayGame = true;
    level->GameFinish();
    EXPECT_EQ(Shows(), 1);
    for (int frame = 0; frame < 12 && Sim().Screen().fullScreen; ++frame) rt().Frame(1 / 60.f);
    ASSERT_FALSE(Sim().Screen().fullScreen);
    Settle();
    // A boss at the finish or a last hit after it, once the result stands.
    level->GameOver();
    level->GameFinish();
    Settle();
    EXPECT_EQ(Shows(), 1);
    EXPECT_FALSE(Sim().Screen().fullScreen);
}

}  // namespace
}  // namespace leveltest
