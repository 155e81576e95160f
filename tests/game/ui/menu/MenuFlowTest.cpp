// The game's start as the runner makes it: the menu scene, its start button and a level's play
// button, the loading screen, the level, and back home to the menu with the result on its board.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/level/GameLevelManager.h"
#include "game/ui/menu/BoardShowLevelGame.h"
#include "game/ui/menu/MainMenuManager.h"
#include "game/ui/menu/MenuTestSupport.h"
#include "game/ui/menu/SelectionLevel.h"

namespace menutest {
namespace {

// Plays the menu by taps and drags on the shipped scenes, then reads the result from the managers'
// instances and the boards. The helpers wrap what the tests share: reaching a board through the
// carousel and telling when a load has ended. The order is fixed: load the menu, tap Start so that
// the centre board shows its play button, run a frame, and only then tap that button. Boards can
// be reached only while the menu scene is up.
class MenuFlowTest : public MenuTest {
protected:
    // Looked up at each call and not kept, because a scene change destroys the carousel and its
    // boards.
    SelectionLevel* Carousel() const {
        return Find("Menu/Map Panel/Carousel")->GetComponent<SelectionLevel>();
    }
    BoardShowLevelGame* Board(size_t i) const { return Carousel()->ListAllBoardLevel()[i].Get(); }
    std::string ActiveScene() { return rt().ActiveScene()->Name(); }
    // The scene's name alone is not enough: checks made after this also expect the loading screen
    // to be gone, with its alpha at 0.
    bool Loaded(const std::string& scene) {
        return ActiveScene() == scene && !LoadingScenes::instance->IsLoading();
    }
};

TEST_F(MenuFlowTest, StartThenPlayLoadsTheFirstLevelBehindTheLoadingScreen) {
    LoadMenu();
    Tap("Menu/Menu Panel/Start");
    Frames();  // the centre board grows and shows its play button
    ASSERT_TRUE(Board(0)->ImageBTPlay()->Enabled());
    Tap(Centre(Board(0)->ImageBTPlay()->GetObject()));
    ASSERT_TRUE(LoadingScenes::instance->IsLoading());
    // Level numbers count from 1 but boards and catalogue entries from 0: board 0 gives index 1,
    // scene "Level 1" and allLevelGame[0].
    EXPECT_EQ(LevelManager::instance->indexLevelLoadScene, 1);
    EXPECT_EQ(
        LoadingScenes::instance->GetObject()->Find("Message")->GetComponent<eng::Text>()->GetText(),
        LevelManager::instance->allLevelGame[0].messegasLoadScens);

    // Gives up after 1200 frames of 1/60 s, that is 20 seconds of game time.
    ASSERT_TRUE(FramesUntil([&] { return Loaded("Level 1"); })) << ActiveScene();
    EXPECT_NE(GameLevelManager::instance.Get(), nullptr);
    EXPECT_EQ(MainMenuManager::instance.Get(), nullptr) << "the menu went with its scene";
    EXPECT_EQ(LoadingScenes::instance->GetObject()->GetComponent<eng::WidgetGroup>()->Alpha(), 0);
    EXPECT_FALSE(LevelManager::instance->IsPlayEditMap());
    // Asks the active scene directly, since the fixture's Find would go on to search the
    // persistent scene.
    EXPECT_EQ(rt().ActiveScene()->Find("GameManager"), nullptr) << "the level's copy removed";
}

TEST_F(MenuFlowTest, BackHomeTheBoardsShowTheLevelsResult) {
    LoadMenu();
    Tap("Menu/Menu Panel/Start");
    Frames();
    Tap(Centre(Board(0)->ImageBTPlay()->GetObject()));
    ASSERT_TRUE(FramesUntil([&] { return Loaded("Level 1"); })) << ActiveScene();
    // The level is won with 450 points and two stars.
    LevelManager::instance->UpdateAchievementCurrentLevel(450, 2);
    LevelManager::instance->UnlockNextLevel();

    LoadingScenes::instance->ShowLoadingMainMenu();
    // The menu's manager exists before the boards can be read; the extra frame lets the carousel
    // build them.
    ASSERT_TRUE(FramesUntil([&] { return MainMenuManager::instance.Get() != nullptr; }));
    Frames();
    EXPECT_EQ(Board(0)->TextPoint()->GetText(), "450");
    EXPECT_EQ(Board(0)->ImageStar(2)->GetColor(), Board(0)->ColorStarUnlock());
    EXPECT_EQ(Board(0)->ImageStar(3)->GetColor(), Board(0)->ColorStarLock());
    EXPECT_FALSE(Board(1)->IsLock());
    EXPECT_TRUE(Board(2)->IsLock());
    // The newly opened level stands at the centre, ready to be played.
    EXPECT_FLOAT_EQ(Board(1)->GetObject()->Position().x, 640);
    Tap("Menu/Menu Panel/Start");
    Frames();
    Tap(Centre(Board(1)->ImageBTPlay()->GetObject()));
    ASSERT_TRUE(FramesUntil([&] { return Loaded("Level 2"); })) << ActiveScene();
    EXPECT_EQ(LevelManager::instance->indexLevelLoadScene, 2);
}

TEST_F(MenuFlowTest, TheMenuAnswersWhileTheGameClockIsStopped) {
    LoadMenu();
    eng::Time::timeScale = 0;  // as a paused level may leave it
    Tap("Menu/Menu Panel/Start");
    Frames();
    EXPECT_GT(Board(0)->Rect()->Size().x, 176) << "the centre board grows by frames";
    const eng::Vec2 middle = Centre(Find("Menu/Map Panel/Carousel"));
    // Each stroke takes 300 / 20 = 15 moves, and the second undoes the first, so board 0 ends at x
    // 640 again.
    Drag({middle.x + 100, middle.y}, -300);
    Drag({middle.x - 100, middle.y}, 300);
    EXPECT_FLOAT_EQ(Board(0)->GetObject()->Position().x, 640);
    Frames();
    Tap(Centre(Board(0)->ImageBTPlay()->GetObject()));
    EXPECT_TRUE(FramesUntil([&] { return Loaded("Level 1"); })) << ActiveScene();
}

TEST_F(MenuFlowTest, TheProgressOfAnEarlierRunOpensItsLevels) {
    LoadMenu();
    // One entry per opened level: two entries open boards 0 and 1, leave board 2 locked and start
    // the strip on board 1. They must be saved before the restart, which drops what is only in
    // memory.
    GameManager::instance->gameData.data = {{300, 1}, {900, 3}};
    ASSERT_TRUE(GameManager::instance->SaveData());
    Restart();
    LoadMenu();
    EXPECT_EQ(Board(1)->TextPoint()->GetText(), "900");
    EXPECT_EQ(Board(1)->ImageStar(3)->GetColor(), Board(1)->ColorStarUnlock());
    EXPECT_FALSE(Board(1)->IsLock());
    EXPECT_TRUE(Board(2)->IsLock());
    EXPECT_FLOAT_EQ(Board(1)->GetObject()->Position().x, 640);
}

}  // namespace
}  // namespace menutest
