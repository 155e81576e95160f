// The team's test level, loaded as the runner loads it: its frame, its camera and scenery, and
// a hero carried from the start to the finish.
#include "engine/base/Log.h"
#include "engine/render/QuadRenderer.h"
#include "engine/ui/WidgetGroup.h"
#include "game/level/CheckPointManager.h"
#include "game/level/LevelTestSupport.h"
#include "game/level/MainCameraGame.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"

namespace leveltest {
namespace {

class TestLevelTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        std::string error;
        ASSERT_TRUE(rt().LoadScene("Test Level", &error)) << error;
        Step();
    }
};

TEST_F(TestLevelTest, LoadsWithItsCheckPointsCameraAndLevelState) {
    EXPECT_EQ(rt().ActiveScene()->Name(), "Test Level");
    CheckPointManager* checkpoints = CheckPointManager::instance.Get();
    ASSERT_NE(checkpoints, nullptr);
    const float length = checkpoints->localFinish->x - checkpoints->localStart->x;
    EXPECT_GE(length, 100);
    EXPECT_LE(length, 140);
    MainCameraGame* camera = MainCameraGame::instance.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->LimitLeft(), checkpoints->localStart->x);
    EXPECT_GT(camera->LimitRight(), checkpoints->localFinish->x);
    ASSERT_NE(GameLevelManager::instance.Get(), nullptr);
    // Nothing here pays points, so every run of it is a clean one.
    EXPECT_EQ(GameLevelManager::instance->RatingStar(0), 3);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);

    // A hero stands on the start point and play begins after the wait.
    PlayerManager* player = PlayerManager::instance.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->tfHeroPlay);
    EXPECT_NEAR(player->tfHeroPlay->Position().x, checkpoints->localStart->x, 0.1);
    Run(1.6f);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
}

TEST_F(TestLevelTest, TheCameraAndTheBackdropFollowTheRun) {
    Run(1.6f);
    ASSERT_TRUE(GameLevelManager::isPlayGame);
    PlayerManager::instance->ChangeHero(CharacterHero::HeroRed);  // the flyer clears the gaps
    eng::Object* camera = MainCameraGame::instance->GetObject();
    const float cameraStart = camera->Position().x;
    Run(5);
    eng::Object* hero = PlayerManager::instance->tfHeroPlay.Get();
    EXPECT_GT(hero->Position().x, 5);
    EXPECT_GT(camera->Position().x, cameraStart);
    auto* mountains = rt().ActiveScene()
                          ->Find("Main Camera/Backdrop/Mountains")
                          ->GetComponent<eng::QuadRenderer>();
    EXPECT_NE(mountains->TextureOffset().x, 0);
}

TEST_F(TestLevelTest, TheFlyingHeroReachesTheFinish) {
    Run(1.6f);
    PlayerManager::instance->ChangeHero(CharacterHero::HeroRed);
    bool finished = false;
    for (int second = 0; second < 60 && !finished; ++second) {
        // The flyer hovers over floors but must flap over the gaps.
        for (int flap = 0; flap < 2; ++flap) {
            PlayerControlManager::instance->EventButtonJump();
            Run(0.5f);
        }
        for (auto& line : eng::Log::Lines())
            if (line.text.find("____") != std::string::npos) finished = true;
    }
    ASSERT_TRUE(finished) << "hero at " << PlayerManager::instance->tfHeroPlay->Position().x;
    // The finish screen is up, the camera has stopped short of the right limit, and play
    // ends two seconds later.
    eng::Object* screen = rt().ActiveScene()->Find("Display/Notifications/Finish");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetComponent<eng::WidgetGroup>()->Alpha(), 1);
    EXPECT_LE(MainCameraGame::instance->GetObject()->Position().x,
              MainCameraGame::instance->LimitRight() - 3 + 1e-4);
    Run(2.1f);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
}

}  // namespace
}  // namespace leveltest
