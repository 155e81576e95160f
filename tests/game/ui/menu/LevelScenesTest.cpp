// The shipped levels of the menu's catalogue: each loads cleanly, each is longer than the one
// before, the three scenery themes have their own music, and a hero that reaches the finish of
// each one, played from the menu, records it and opens the next.
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/level/CheckPointManager.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/menu/MenuTestSupport.h"

namespace menutest {
namespace {

const std::vector<std::string> kLevels = [] {
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) names.push_back("Level " + std::to_string(i));
    return names;
}();

class LevelScenesTest : public MenuTest {
protected:
    /// Plays catalogue level `number` from the menu: its scene loaded behind the loading
    /// screen and play begun.
    void PlayFromMenu(int number) {
        LevelManager* levels = LevelManager::instance.Get();
        levels->LoadingLevelPlayGame(levels->allLevelGame[number - 1]);
        ASSERT_TRUE(FramesUntil([&] {
            return rt().ActiveScene()->Name() == kLevels[number - 1] &&
                   !LoadingScenes::instance->IsLoading();
        }));
        Steps(1.6f);
        ASSERT_TRUE(GameLevelManager::isPlayGame);
    }
    /// Frames of one physics step each.
    void Steps(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) rt().Frame(0.02f);
    }
    /// Carries the active hero to just before the finish flag and runs until the level is
    /// won; false when it is not within five seconds.
    bool ReachTheFinish() {
        const eng::Vec2 finish = CheckPointManager::instance->localFinish;
        eng::Object* hero = PlayerManager::instance->tfHeroPlay.Get();
        hero->SetPosition({finish.x - 1.5f, finish.y, 0});
        for (int step = 0; step < 250; ++step) {
            Steps(0.02f);
            for (auto& line : eng::Log::Lines())
                if (line.text.find("____") != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(LevelScenesTest, TheCatalogueListsTheLevelsInOrder) {
    LoadMenu();
    const auto& all = LevelManager::instance->allLevelGame;
    ASSERT_EQ(all.size(), kLevels.size());
    std::set<std::string> messages;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].nameScenesLoad, kLevels[i]);
        EXPECT_FALSE(all[i].messegasLoadScens.empty());
        messages.insert(all[i].messegasLoadScens);
    }
    EXPECT_EQ(messages.size(), all.size()) << "each level has its own loading message";
}

TEST_F(LevelScenesTest, EachLevelIsLongerAndEachThemeHasItsOwnMusic) {
    float lastLength = 0;
    std::set<const eng::AudioClip*> music;
    for (const std::string& name : kLevels) {
        SCOPED_TRACE(name);
        std::string error;
        ASSERT_TRUE(rt().LoadScene(name, &error)) << error;
        Frames();
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
        const float length = CheckPointManager::instance->localFinish->x -
                             CheckPointManager::instance->localStart->x;
        EXPECT_GT(length, lastLength);
        lastLength = length;
        music.insert(SoundManager::instance->GetObject()
                         ->Find("Background")
                         ->GetComponent<eng::AudioSource>()
                         ->Clip());
        rt().NewScene("between levels");
    }
    EXPECT_EQ(music.size(), 3u) << "one track per scenery theme";
    EXPECT_EQ(music.count(nullptr), 0u);
}

TEST_F(LevelScenesTest, ReachingTheFinishOfEachLevelOpensTheNext) {
    LoadMenu();
    const int count = static_cast<int>(kLevels.size());
    for (int number = 1; number <= count; ++number) {
        SCOPED_TRACE(number);
        PlayFromMenu(number);
        eng::Log::Clear();
        ASSERT_TRUE(ReachTheFinish())
            << "hero at " << PlayerManager::instance->tfHeroPlay->Position().x;
        const auto& data = GameManager::instance->gameData.data;
        EXPECT_EQ(data.size(), static_cast<size_t>(number < count ? number + 1 : count));
        EXPECT_GE(data[number - 1].star, 1);
        Steps(2.5f);
        LoadingScenes::instance->ShowLoadingMainMenu();
        ASSERT_TRUE(FramesUntil([&] { return rt().ActiveScene()->Name() == "Menu Game"; }));
        Frames();
    }
}

}  // namespace
}  // namespace menutest
