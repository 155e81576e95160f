// The camera inside the level's limits, the checkpoints that set them, and the finish point.
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/CheckPointManager.h"
#include "game/level/LevelTestSupport.h"
#include "game/level/MainCameraGame.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"

namespace leveltest {
namespace {

/// Lines of the log that contain text.
int LogCount(const std::string& text) {
    int n = 0;
    for (auto& line : eng::Log::Lines()) n += line.text.find(text) != std::string::npos;
    return n;
}

class CameraTest : public LevelTest {
protected:
    /// Start at x 0, finish at x 100, size 5, vertical limits 0 and 20; the hub stands far
    /// left so parked heroes never meet the finish.
    void BuildLevelFrame(float limitOn = 20, float limitBelow = 0) {
        std::vector<Json> objects = CameraObjects(5, limitOn, limitBelow);
        objects.push_back(CheckPoints(0, 100));
        objects.push_back(Player());
        Build(objects);
        Step();  // every Start has run
    }
    eng::Object* CameraObject() { return Find("Main Camera"); }
    eng::Object* Hero() {
        PlayerManager* player = PlayerManager::instance.Get();
        if (player->characterHero == CharacterHero::Null)
            player->ChangeHero(CharacterHero::HeroRed);
        return player->tfHeroPlay.Get();
    }
    /// Where the camera stands after one physics step with the hero at (x, y).
    eng::Vec3 CameraWithHeroAt(float x, float y) {
        Hero()->SetPosition(eng::Vec3(x, y, 0));
        Step();
        return CameraObject()->Position();
    }
};

TEST_F(CameraTest, CheckPointsReadTheirMarkersAndSetTheHorizontalLimits) {
    BuildLevelFrame();
    CheckPointManager* checkpoints = CheckPointManager::instance.Get();
    ASSERT_NE(checkpoints, nullptr);
    EXPECT_EQ(checkpoints->localStart(), eng::Vec2(0, 1));
    EXPECT_EQ(checkpoints->localFinish(), eng::Vec2(100, 1));

    MainCameraGame* camera = MainCameraGame::instance.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->LimitLeft(), 0);
    EXPECT_FLOAT_EQ(camera->LimitRight(), 105);
    // No hero yet: the camera stays one size right of the start, halfway up.
    EXPECT_EQ(CameraObject()->Position(), eng::Vec3(5, 10, -10));
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(CameraTest, FollowsTheHeroAheadByHalfItsSizeWithinTheMargins) {
    BuildLevelFrame();
    struct Case {
        float heroX, cameraX;
    };
    for (Case c : {Case{50, 52.5f}, Case{-10, 3}, Case{0.4f, 3}, Case{0.6f, 3.1f},
                   Case{99.4f, 101.9f}, Case{100, 102}, Case{500, 102}}) {
        eng::Vec3 at = CameraWithHeroAt(c.heroX, 10);
        EXPECT_NEAR(at.x, c.cameraX, 1e-4) << "hero at x " << c.heroX;
        EXPECT_FLOAT_EQ(at.z, -10);
    }
}

TEST_F(CameraTest, StaysBetweenTheVerticalLimitsLessItsSize) {
    BuildLevelFrame();
    struct Case {
        float heroY, cameraY;
    };
    for (Case c : {Case{30, 15}, Case{15.5f, 15}, Case{8, 8}, Case{5, 5}, Case{-3, 5}}) {
        EXPECT_NEAR(CameraWithHeroAt(50, c.heroY).y, c.cameraY, 1e-4) << "hero at y " << c.heroY;
    }
}

TEST_F(CameraTest, LimitsInTheWrongOrderAreReportedAndKept) {
    BuildLevelFrame(/*limitOn=*/0, /*limitBelow=*/20);
    EXPECT_TRUE(eng::Log::Contains("Can chinh lai Limit Camera", eng::LogLevel::Error));
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    // Play goes on with those limits: the lower test wins, y = 20 + 5.
    EXPECT_NEAR(CameraWithHeroAt(50, 10).y, 25, 1e-4);
}

TEST_F(CameraTest, UpdateMainCameraMovesItAtItsDepth) {
    BuildLevelFrame();
    MainCameraGame::instance->UpdateMainCamera({12, 7});
    EXPECT_EQ(CameraObject()->Position(), eng::Vec3(12, 7, -10));
}

/// The finish point with the level state and the layer table in the scene.
class FinishTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        std::vector<Json> objects = {
            Json{{"name", "Layers"}, {"components", {{{"type", "LayerManager"}}}}}, Progress(),
            Json{{"name", "Input"}, {"components", {{{"type", "PlayerControlManager"}}}}},
            Level(500, 1000)};
        for (Json& o : CameraObjects(5, 20, 0)) objects.push_back(o);
        objects.push_back(CheckPoints(0, 100));
        objects.push_back(Player());
        // A boss far from the finish, moved by its kinematic body; its collider sits on a
        // child, as a boss's hit box does.
        objects.push_back(
            Json{{"name", "Boss"},
                 {"layer", "Boss"},
                 {"position", {60, 1}},
                 {"components", {{{"type", "Rigidbody"}, {"bodyType", "Kinematic"}}}},
                 {"children",
                  {{{"name", "HitBox"},
                    {"layer", "Boss"},
                    {"components", {{{"type", "BoxCollider"}, {"size", {3, 3}}}}}}}}});
        Build(objects);
        Step();
    }
    eng::Object* Hero() { return PlayerManager::instance->tfHeroPlay.Get(); }
    static bool FinishLogged() {
        for (auto& line : eng::Log::Lines())
            if (line.text.find("____") != std::string::npos) return true;
        return false;
    }
};

TEST_F(FinishTest, TheHeroDuringTheStartWaitDoesNothing) {
    ASSERT_FALSE(GameLevelManager::isPlayGame);
    Hero()->SetPosition(eng::Vec3(100, 1, 0));
    Step(2);
    EXPECT_FALSE(FinishLogged());
    EXPECT_TRUE(PlayerControlManager::instance->isPlayControl);
}

TEST_F(FinishTest, TheHeroDuringPlayFinishesTheLevel) {
    Run(1.6f);
    ASSERT_TRUE(GameLevelManager::isPlayGame);
    Hero()->SetPosition(eng::Vec3(100, 1, 0));
    Step(2);
    EXPECT_TRUE(eng::Log::Contains("1____0"));
    EXPECT_FALSE(PlayerControlManager::instance->isPlayControl);
    EXPECT_TRUE(GameLevelManager::isPlayGame);  // for two more seconds
}

TEST_F(FinishTest, ABossReachingTheFinishEndsTheLevelAsLostAndDisappears) {
    Run(1.6f);
    ASSERT_TRUE(GameLevelManager::isPlayGame);
    eng::Object* boss = Find("Boss");
    boss->SetPosition(eng::Vec3(99, 1, 0));
    Step(2);
    EXPECT_FALSE(boss->ActiveSelf());
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_FALSE(PlayerControlManager::instance->isPlayControl);
    EXPECT_FALSE(FinishLogged());
    EXPECT_EQ(GameLevelManager::instance->lifeCurrent(), 3);
}

TEST_F(FinishTest, ABossReachingTheFinishAfterTheHeroDoesNothing) {
    Run(1.6f);
    Hero()->SetPosition(eng::Vec3(100, 1, 0));
    Step(2);
    ASSERT_TRUE(eng::Log::Contains("1____0"));
    eng::Object* boss = Find("Boss");
    boss->SetPosition(eng::Vec3(99, 1, 0));
    Step(2);
    EXPECT_TRUE(boss->ActiveSelf());
    EXPECT_TRUE(GameLevelManager::isPlayGame);  // the finish's two seconds run on
}

TEST_F(FinishTest, AHeroDyingJustBeforeTheFinishIsRevivedBeyondItAndStillFinishes) {
    // The shipped levels' finish area, one unit wide: the revival at the camera (half its
    // size ahead of the hero) lands beyond it, so the hero never enters it.
    Find("CheckPoints/Finish")->GetComponent<eng::BoxCollider>()->SetSize({1, 8});
    Run(1.6f);
    PlayerManager::instance->ChangeHero(CharacterHero::HeroBlue);
    Hero()->SetPosition(eng::Vec3(98.8f, 1, 0));
    Step(1);
    ASSERT_FALSE(FinishLogged());
    GameLevelManager::instance->PlayerDie();
    for (int i = 0; i < 100 && !GameLevelManager::isPlayGame; ++i) Step();
    ASSERT_TRUE(GameLevelManager::isPlayGame);
    EXPECT_GT(Hero()->Position().x, 100.5f);
    Step(2);
    EXPECT_TRUE(eng::Log::Contains("1____0"));
}

TEST_F(FinishTest, AHeroPassingAboveTheFinishAreaFinishes) {
    Run(1.6f);
    ASSERT_TRUE(GameLevelManager::isPlayGame);
    Hero()->SetPosition(eng::Vec3(99, 30, 0));  // far above the area
    Step(2);
    EXPECT_FALSE(FinishLogged());
    Hero()->SetPosition(eng::Vec3(100.2f, 30, 0));
    Step(1);
    EXPECT_TRUE(eng::Log::Contains("1____0"));
    EXPECT_EQ(LogCount("1____0"), 1);
    Step(5);
    EXPECT_EQ(LogCount("1____0"), 1);
}

TEST_F(FinishTest, OtherBodiesAreIgnored) {
    Run(1.6f);
    Build({Json{{"name", "Crate"},
                {"position", {40, 1}},
                {"components",
                 {{{"type", "Rigidbody"}, {"bodyType", "Kinematic"}},
                  {{"type", "BoxCollider"}, {"size", {1, 1}}}}}}});
    eng::Object* crate = Find("Crate");
    crate->SetPosition(eng::Vec3(100, 1, 0));
    Step(2);
    EXPECT_TRUE(crate->ActiveSelf());
    EXPECT_TRUE(GameLevelManager::isPlayGame);
    EXPECT_FALSE(FinishLogged());
}

}  // namespace
}  // namespace leveltest
