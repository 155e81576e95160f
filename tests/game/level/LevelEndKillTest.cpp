// A level's end reaches storage at once: killed right after it, with no unlock and no quit,
// the next start has the run's coins, bullets and better result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/core/SaveFile.h"
#include "game/level/GameLevelManager.h"
#include "game/level/LevelTestSupport.h"
#include "game/support/KillSupport.h"

namespace leveltest {
namespace {

class LevelEndKillTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // A previous run's save: levels 1 and 2 open, level 1's best 100 points and 1 star.
        GameData saved = NewProgress(100, 5);
        saved.data = {{100, 1}, {0, 0}};
        std::string error;
        ASSERT_TRUE(
            SaveFile(SaveFile::PathFor(eng::Platform::PersistentDataPath()), eng::Platform::Prefs())
                .Save(saved, &error))
            << error;
        BuildLevelFromMenu(Level(500, 1000));
        Run(1.6f);
        ASSERT_TRUE(GameLevelManager::isPlayGame);
        level = GameLevelManager::instance.Get();
        ASSERT_NE(level, nullptr);
    }

    GameLevelManager* level = nullptr;
};

TEST_F(LevelEndKillTest, AFinishWhoseNextLevelIsOpenAlready) {
    level->PlussCoin(30);
    level->LostBullet(2, CharacterHero::HeroBlue);
    level->PlussPoint(750);
    ASSERT_TRUE(gametest::KilledRightAfter([&] { level->GameFinish(); }));
    EXPECT_EQ(gametest::ProgressAtNextStart(root),
              "coin 130\nbulletHeroRed 5\nbulletHeroBlue 3\nbulletHeroGreen 5\n"
              "level 1 point 750 star 2\nlevel 2 point 0 star 0\n");
}

TEST_F(LevelEndKillTest, AGameOver) {
    level->PlussCoin(20);
    level->LostBullet(1, CharacterHero::HeroRed);
    level->PlussPoint(300);
    ASSERT_TRUE(gametest::KilledRightAfter([&] { level->GameOver(); }));
    EXPECT_EQ(gametest::ProgressAtNextStart(root),
              "coin 120\nbulletHeroRed 4\nbulletHeroBlue 5\nbulletHeroGreen 5\n"
              "level 1 point 100 star 1\nlevel 2 point 0 star 0\n");
}

}  // namespace
}  // namespace leveltest
