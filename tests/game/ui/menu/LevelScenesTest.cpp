// The three shipped levels of the menu's catalogue: each loads cleanly, each is its own level,
// and a flyer that only flaps finishes each one when it is played from the menu.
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

const std::vector<std::string> kLevels{"Level 1", "Level 2", "Level 3"};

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
    /// Flaps twice a second until the level is won; false after a minute without it.
    bool FlyToTheFinish() {
        PlayerManager::instance->ChangeHero(CharacterHero::HeroRed);
        for (int second = 0; second < 60; ++second) {
            for (int flap = 0; flap < 2; ++flap) {
                PlayerControlManager::instance->EventButtonJump();
                Steps(0.5f);
            }
            for (auto& line : eng::Log::Lines())
                if (line.text.find("____") != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(LevelScenesTest, TheCatalogueListsTheThreeLevelsInOrder) {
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

TEST_F(LevelScenesTest, EachLevelIsLongerAndHasItsOwnMusicAndThresholds) {
    float lastLength = 0;
    int lastGaps = 0;
    int lastOneStar = 0;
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
        int floors = 0;
        for (auto& piece : Find("Level")->Children())
            if (piece->Name().rfind("Floor", 0) == 0) ++floors;
        EXPECT_GT(floors - 1, lastGaps) << "more gaps than the level before";
        lastGaps = floors - 1;
        // One star below the first threshold, two from it.
        int oneStar = 1;
        while (GameLevelManager::instance->RatingStar(oneStar) == 1) oneStar *= 2;
        EXPECT_GT(oneStar, lastOneStar);
        lastOneStar = oneStar;
        music.insert(SoundManager::instance->GetObject()
                         ->Find("Background")
                         ->GetComponent<eng::AudioSource>()
                         ->Clip());
        rt().NewScene("between levels");
    }
    EXPECT_EQ(music.size(), kLevels.size());
    EXPECT_EQ(music.count(nullptr), 0u);
}

TEST_F(LevelScenesTest, AFlyerFinishesEachLevelAndOpensTheNext) {
    LoadMenu();
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        PlayFromMenu(number);
        eng::Log::Clear();
        ASSERT_TRUE(FlyToTheFinish())
            << "hero at " << PlayerManager::instance->tfHeroPlay->Position().x;
        const auto& data = GameManager::instance->gameData.data;
        EXPECT_EQ(data.size(), static_cast<size_t>(number < 3 ? number + 1 : 3));
        EXPECT_GE(data[number - 1].star, 1);
        Steps(2.5f);
        LoadingScenes::instance->ShowLoadingMainMenu();
        ASSERT_TRUE(FramesUntil([&] { return rt().ActiveScene()->Name() == "Menu Game"; }));
        Frames();
    }
}

}  // namespace
}  // namespace menutest
