/*
 * Checks the level catalogue and how it works with the saved progress. The game manager holds one
 * entry per open level, and creating the level manager copies those entries onto the catalogue,
 * leaving the other levels locked. The game manager must therefore be built first. The tests then
 * finish, unlock and load levels, comparing the catalogue with the progress after each step. Level
 * numbers start at 1, whereas both lists start at 0, and a current level of 0 means that none is
 * chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"

namespace {

using cataloguetest::Json;

class LevelManagerTest : public cataloguetest::CatalogueTest {
protected:
    /// The menu's run-wide managers: progress first, then the catalogue.
    LevelManager* Create(int levels, Json fields = Json::object()) {
        Build({GameManagerObject(), LevelManagerObject(levels, std::move(fields))});
        return LevelManager::instance.Get();
    }
    GameManager* Game() { return GameManager::instance.Get(); }
    // Returns a copy of the progress in memory, not of the file. Tests that ask whether something
    // reached the disk restart and look again.
    std::vector<LevelGame> Save() { return Game()->gameData.data; }

    struct Entry {
        bool locked;
        int point;
        int star;
        bool operator==(const Entry&) const = default;
    };
    static std::vector<Entry> Entries(const LevelManager& levels) {
        std::vector<Entry> out;
        for (const LevelProperty& l : levels.allLevelGame)
            out.push_back({l.isLock(), l.point(), l.star()});
        return out;
    }
    static std::vector<Entry> Expect(std::vector<Entry> open, size_t total) {
        // Fills the list up with locked levels without results. Expect({{false, 0, 0}}, 10) is one
        // open level followed by nine locked ones.
        open.resize(total, Entry{true, 0, 0});
        return open;
    }
    /// Frames until the loading screen is done (the scene change included).
    void FinishLoading() {
        // The limit of 200 frames, a little over 3 seconds of game time, keeps a load that never
        // ends from hanging the test run.
        for (int i = 0; i < 200 && LoadingScenes::instance->IsLoading(); ++i) rt->Frame(1 / 60.f);
        ASSERT_FALSE(LoadingScenes::instance->IsLoading());
    }
};

TEST_F(LevelManagerTest, NewProgressUnlocksLevelOneOnly) {
    LevelManager* levels = Create(10);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(Entries(*levels), Expect({{false, 0, 0}}, 10));
    EXPECT_EQ(levels->allLevelGame[3].nameScenesLoad, "Level 4");
    EXPECT_EQ(levels->allLevelGame[3].messegasLoadScens, "Message 4");
    EXPECT_FALSE(levels->IsPlayEditMap());
    EXPECT_EQ(levels->indexLevelLoadScene, 0);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 0);
}

TEST_F(LevelManagerTest, SavedLevelsAreUnlockedWithTheirResults) {
    SaveProgress({{500, 2}, {300, 1}, {0, 0}});
    LevelManager* levels = Create(10);
    EXPECT_EQ(Entries(*levels), Expect({{false, 500, 2}, {false, 300, 1}, {false, 0, 0}}, 10));
}

TEST_F(LevelManagerTest, ASaveWithMoreLevelsThanTheCatalogueLosesOnlyTheExtraLevels) {
    std::vector<LevelGame> saved;
    // Level i gets i * 100 points and i % 4 stars, so neighbours differ and a shifted entry would
    // show. Level 12, for example, has 1200 points and 0 stars.
    for (int i = 1; i <= 12; ++i) saved.emplace_back(i * 100, i % 4);
    SaveProgress(saved);
    eng::Log::Clear();
    // The two managers are built separately here, so that the coins can change before the
    // catalogue looks at the progress. The 133 below shows that cutting the levels leaves the rest
    // of the progress alone.
    Build({GameManagerObject()});
    Game()->PlussCoin(33);  // coins and bullets of the save stay too
    Build({LevelManagerObject(10)});
    LevelManager* levels = LevelManager::instance.Get();
    std::vector<Entry> open;
    for (int i = 0; i < 10; ++i) open.push_back({false, saved[i].point, saved[i].star});
    EXPECT_EQ(Entries(*levels), open);
    EXPECT_EQ(Save(), std::vector<LevelGame>(saved.begin(), saved.begin() + 10));
    EXPECT_EQ(Game()->GetCoin(), 133);
    EXPECT_EQ(Game()->GetBullet(CharacterHero::HeroGreen), 5);
    EXPECT_TRUE(Game()->CheckGameContainData()) << "the save file stays";
    EXPECT_TRUE(eng::Log::Contains(
        "the saved progress has 12 levels and the catalogue 10; the results of the levels past "
        "the catalogue are dropped",
        eng::LogLevel::Warning));
}

TEST_F(LevelManagerTest, ATrustedSaveWithoutLevelsOpensLevelOne) {
    Build({GameManagerObject()});
    // Removes even the first entry, a state that new progress does not have, and saves it so that
    // the next start must cope with it.
    Game()->gameData.data.clear();
    Game()->gameData.coin = 640;
    ASSERT_TRUE(Game()->SaveData());
    Restart();
    LevelManager* levels = Create(4);
    EXPECT_EQ(Entries(*levels), Expect({{false, 0, 0}}, 4)) << "the menu has a level to play";
    EXPECT_EQ(Game()->GetCoin(), 640);
}

TEST_F(LevelManagerTest, FinishingTheLastUnlockedLevelUnlocksTheNextAndSaves) {
    SaveProgress({{500, 2}, {300, 1}, {200, 1}});
    LevelManager* levels = Create(10);
    // Finishing is simulated by setting the current level. Level 3 is the last open one, so level
    // 4 opens; on the second call level 3 is no longer last and nothing is added.
    levels->indexLevelLoadScene = 3;
    levels->UnlockNextLevel();
    EXPECT_EQ(Entries(*levels),
              Expect({{false, 500, 2}, {false, 300, 1}, {false, 200, 1}, {false, 0, 0}}, 10));
    EXPECT_EQ(Save().size(), 4u);
    levels->UnlockNextLevel();  // already unlocked: nothing more
    EXPECT_EQ(Save().size(), 4u);

    Restart();
    EXPECT_EQ(Entries(*Create(10))[3], (Entry{false, 0, 0})) << "the file was written";
}

TEST_F(LevelManagerTest, FinishingTheLastLevelOfTheCatalogueUnlocksNothing) {
    SaveProgress({{1, 1}, {2, 1}, {3, 1}});
    LevelManager* levels = Create(3);
    // Level 3 is the last open level and also the last of the catalogue. The progress must not
    // grow a fourth entry that no level stands for.
    levels->indexLevelLoadScene = 3;
    levels->UnlockNextLevel();
    EXPECT_EQ(Entries(*levels), (std::vector<Entry>{{false, 1, 1}, {false, 2, 1}, {false, 3, 1}}));
    EXPECT_EQ(Save().size(), 3u);
}

TEST_F(LevelManagerTest, AResultIsRecordedWhenItMatchesOrBeatsTheBest) {
    struct Case {
        int point, star;
        Entry expected;
    };
    // Points alone decide, and a tie counts as good enough. Against a best of 800 points and 2
    // stars, 700 with 3 stars is dropped, while 900 with 2 stars is taken.
    const Case cases[] = {
        {700, 3, {false, 800, 2}},  // worse: nothing
        {800, 3, {false, 800, 3}},  // equal: replaces, stars too
        {900, 2, {false, 900, 2}},  // better, with fewer stars
    };
    for (const Case& c : cases) {
        SaveProgress({{100, 1}, {800, 2}});
        LevelManager* levels = Create(5);
        levels->indexLevelLoadScene = 2;
        levels->UpdateAchievementCurrentLevel(c.point, c.star);
        EXPECT_EQ(Entries(*levels)[1], c.expected) << c.point;
        EXPECT_EQ(Save()[1], LevelGame(c.expected.point, c.expected.star)) << c.point;
        EXPECT_EQ(Save()[0], LevelGame(100, 1));

        // A recorded result stays in memory until something saves, so this restart must bring back
        // 800 points and 2 stars. The second restart below clears the way for the next case.
        Restart();  // not written: the next start has the old best
        EXPECT_EQ(Entries(*Create(5))[1], (Entry{false, 800, 2})) << c.point;
        Restart();
    }
}

TEST_F(LevelManagerTest, ALockedLevelRecordsNoResult) {
    LevelManager* levels = Create(5);
    levels->indexLevelLoadScene = 3;
    levels->UpdateAchievementCurrentLevel(999, 3);
    // The direct call skips the comparison with the best, but it must respect the lock just as the
    // call for the current level does.
    levels->UpdateAchievementLevel(3, 999, 3);
    EXPECT_EQ(Entries(*levels), Expect({{false, 0, 0}}, 5));
    EXPECT_EQ(Save(), std::vector<LevelGame>{LevelGame(0, 0)});
}

TEST_F(LevelManagerTest, UpdateAchievementLevelRecordsWithoutComparing) {
    SaveProgress({{100, 1}, {800, 3}});
    LevelManager* levels = Create(5);
    // A worse result replaces 800 points and 3 stars. Callers that want to keep the best have to
    // go through UpdateAchievementCurrentLevel.
    levels->UpdateAchievementLevel(2, 50, 1);
    EXPECT_EQ(Entries(*levels)[1], (Entry{false, 50, 1}));
    EXPECT_EQ(Save()[1], LevelGame(50, 1));
    eng::Log::Clear();
    levels->UpdateAchievementLevel(9, 50, 1);  // no such level
    EXPECT_TRUE(
        eng::Log::Contains("LevelManager.UpdateAchievementLevel: no level 9 in the catalogue"));
}

TEST_F(LevelManagerTest, ARunStartedInALevelSceneRecordsNothing) {
    SaveProgress({{10, 1}, {20, 1}, {30, 1}, {40, 1}, {0, 0}});
    // The level scene must be active before the managers exist, because the level manager looks at
    // the scene when it is created. It takes the number 5 from the matching catalogue entry.
    rt->NewScene("Level 5");
    LevelManager* levels = Create(10);
    EXPECT_TRUE(eng::Log::Contains("You are running edit map Level 5", eng::LogLevel::Warning));
    EXPECT_TRUE(levels->IsPlayEditMap());
    EXPECT_EQ(levels->indexLevelLoadScene, 5);
    EXPECT_FALSE(levels->allLevelGame[4].isLock()) << "the save is still read";

    levels->UpdateAchievementCurrentLevel(900, 3);
    levels->UpdateAchievementLevel(5, 900, 3);
    levels->UnlockNextLevel();
    // Level 6 would be the next to open after five saved ones, so it stays locked because of the
    // edit run and not because of the order.
    levels->UnlockNewLevel(6);
    EXPECT_EQ(Entries(*levels)[4], (Entry{false, 0, 0}));
    EXPECT_TRUE(levels->allLevelGame[5].isLock());
    EXPECT_EQ(Save().size(), 5u);
    EXPECT_EQ(Save()[4], LevelGame(0, 0));
}

TEST_F(LevelManagerTest, ALevelSceneMissingFromTheCatalogueIsReported) {
    rt->NewScene("Secret Level");
    LevelManager* levels = Create(3);
    EXPECT_TRUE(
        eng::Log::Contains("You are running edit map Secret Level", eng::LogLevel::Warning));
    EXPECT_TRUE(eng::Log::Contains("Add Scene In Scene In Build"));
    EXPECT_EQ(levels->indexLevelLoadScene, 0);

    // A starting number from the scene data names the level and keeps quiet.
    Restart();
    rt->NewScene("Secret Level");
    eng::Log::Clear();
    // A number already set in the scene data skips the search by scene name, so the missing entry
    // is not reported.
    levels = Create(3, {{"indexLevelLoadScene", 2}});
    EXPECT_FALSE(eng::Log::Contains("Add Scene In Scene In Build"));
    EXPECT_EQ(levels->indexLevelLoadScene, 2);
}

TEST_F(LevelManagerTest, AnEmptyCatalogueStopsTheGame) {
    Create(0);
    EXPECT_TRUE(eng::Log::Contains("thiet lap lai he thong level in  LevelManager"));
    EXPECT_EQ(eng::Time::timeScale, 0);
    // The time scale is shared by the whole process. Left at 0, it would also stop time for the
    // tests that follow.
    eng::Time::timeScale = 1;
}

TEST_F(LevelManagerTest, UnlockNewLevelOpensOnlyTheNextLevelAndKeepsResults) {
    SaveProgress({{500, 2}, {300, 1}});
    LevelManager* levels = Create(5);
    levels->UnlockNewLevel(2);  // unlocked already: its best stays
    EXPECT_EQ(Entries(*levels)[1], (Entry{false, 300, 1}));
    eng::Log::Clear();
    // Open levels form an unbroken run from level 1, because the progress stores them as a plain
    // list. With two of them open, 3 is the one number that can be added.
    levels->UnlockNewLevel(4);  // would leave level 3 locked in between
    EXPECT_TRUE(levels->allLevelGame[3].isLock());
    EXPECT_TRUE(
        eng::Log::Contains("LevelManager.UnlockNewLevel: level 4 is not the next level to unlock"));
    levels->UnlockNewLevel(3);
    EXPECT_EQ(Entries(*levels)[2], (Entry{false, 0, 0}));
    EXPECT_EQ(Save().size(), 3u);
    EXPECT_TRUE(Game()->CheckGameContainData());
}

TEST_F(LevelManagerTest, PlayingRetryingAndMovingOnGoThroughTheLoadingScreen) {
    Build({GameManagerObject(), LevelManagerObject(3), LoadingObject()});
    LevelManager* levels = LevelManager::instance.Get();
    // Looks the object up again on every call, because the text is read before and after scene
    // changes.
    auto message = [&] { return rt->FindObject("Message")->GetComponent<eng::Text>()->GetText(); };

    levels->LoadingLevelPlayGame(levels->allLevelGame[1]);
    EXPECT_EQ(levels->indexLevelLoadScene, 2);
    EXPECT_EQ(message(), "Message 2");
    FinishLoading();
    EXPECT_EQ(rt->ActiveScene()->Name(), "Level 2");

    levels->LoadingLevelCurrentPlayGame();
    FinishLoading();
    EXPECT_EQ(levels->indexLevelLoadScene, 2) << "a retry keeps the level";
    // The same scene name requested twice shows that a retry really loads the level again,
    // although its scene is already active.
    EXPECT_EQ(requested, (std::vector<std::string>{"Level 2", "Level 2"}));

    levels->LoadingNextLevelPlayGame();
    EXPECT_EQ(levels->indexLevelLoadScene, 3);
    EXPECT_EQ(message(), "Message 3");
    FinishLoading();
    EXPECT_EQ(rt->ActiveScene()->Name(), "Level 3");

    eng::Log::Clear();
    levels->LoadingNextLevelPlayGame();  // past the catalogue's end
    EXPECT_EQ(levels->indexLevelLoadScene, 3);
    EXPECT_FALSE(LoadingScenes::instance->IsLoading());
    EXPECT_TRUE(
        eng::Log::Contains("LevelManager.LoadingNextLevelPlayGame: no level 4 in the catalogue"));
}

TEST_F(LevelManagerTest, TheCurrentLevelFollowsOnlyALoadThatStarted) {
    Build({GameManagerObject(), LevelManagerObject(3), LoadingObject()});
    LevelManager* levels = LevelManager::instance.Get();
    levels->LoadingLevelPlayGame(levels->allLevelGame[0]);
    ASSERT_TRUE(LoadingScenes::instance->IsLoading());
    // Pressed again while the first load runs: the loading screen refuses both.
    levels->LoadingNextLevelPlayGame();
    EXPECT_EQ(levels->indexLevelLoadScene, 1);
    levels->LoadingLevelPlayGame(levels->allLevelGame[2]);
    EXPECT_EQ(levels->indexLevelLoadScene, 1);
    FinishLoading();
    EXPECT_EQ(rt->ActiveScene()->Name(), "Level 1");
    EXPECT_EQ(requested, (std::vector<std::string>{"Level 1"}));

    levels->LoadingNextLevelPlayGame();
    EXPECT_EQ(levels->indexLevelLoadScene, 2);
    FinishLoading();
    EXPECT_EQ(rt->ActiveScene()->Name(), "Level 2");
}

TEST_F(LevelManagerTest, AnEntryIsFoundByIdentityNotByName) {
    Build({GameManagerObject(), LevelManagerObject(3), LoadingObject()});
    LevelManager* levels = LevelManager::instance.Get();
    // The copy has the same scene name and message as the third entry but lies at another address,
    // so it is not recognised as part of the catalogue and the current level stays 0.
    const LevelProperty copy = levels->allLevelGame[2];
    levels->LoadingLevelPlayGame(copy);
    EXPECT_EQ(levels->indexLevelLoadScene, 0);
    FinishLoading();
    EXPECT_EQ(rt->ActiveScene()->Name(), "Level 3") << "the copy's scene still loads";

    eng::Log::Clear();
    levels->LoadingLevelCurrentPlayGame();  // level 0 is no level: nothing, no crash
    EXPECT_FALSE(LoadingScenes::instance->IsLoading());
    EXPECT_TRUE(eng::Log::Contains(
        "LevelManager.LoadingLevelCurrentPlayGame: no level 0 in the catalogue"));
}

TEST_F(LevelManagerTest, WithoutALoadingScreenTheLevelStillLoads) {
    LevelManager* levels = Create(2);
    // No loading screen was built, so the level manager has to load the scene without one. A few
    // frames are enough for the scene to change.
    levels->LoadingLevelPlayGame(levels->allLevelGame[0]);
    for (int i = 0; i < 5; ++i) rt->Frame(1 / 60.f);
    EXPECT_EQ(rt->ActiveScene()->Name(), "Level 1");
}

TEST_F(LevelManagerTest, TheCatalogueLivesAcrossScenesAndAReloadedCopyGoes) {
    LevelManager* levels = Create(3);
    levels->indexLevelLoadScene = 1;
    levels->UnlockNextLevel();
    eng::Ref<LevelManager> kept = levels;
    rt->NewScene("Level 2");
    rt->NewScene("Menu Game");
    // A scene that is loaded again brings a second level manager with it. The first one must stay
    // the instance, and its current level of 1 tells it apart, since a new one would start at 0.
    Build({LevelManagerObject(3)});
    EXPECT_EQ(LevelManager::instance.Get(), kept.Get());
    EXPECT_FALSE(kept->allLevelGame[1].isLock());
    EXPECT_EQ(kept->indexLevelLoadScene, 1);
}

}  // namespace
