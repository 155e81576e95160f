/*
 * Checks how the player's progress is saved, vouched for and loaded again. A save is an XML file
 * plus a preference holding that file's write time, and a start accepts the file when the two
 * agree and it parses. The tests build a manager through the fixture, change its progress, and
 * then restart, pause or quit to see what the next start finds. Many of them tamper with the file,
 * the record or the folder in between. Write times decide the outcome, so steps that need two
 * different times must first let the clock move on.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/platform/Files.h"
#include "game/core/GameManager.h"
#include "game/core/SaveFile.h"

namespace {

using coretest::Json;
namespace files = eng::files;

// The arguments run coin, red, blue, green, then the levels in order. A level entry is its point
// and then its star, so {{0, 0}} is one open level without a result, which is what new progress
// holds.
GameData Progress(int coin, int red, int blue, int green, std::vector<LevelGame> data) {
    GameData g;
    g.coin = coin;
    g.bulletHeroRed = red;
    g.bulletHeroBlue = blue;
    g.bulletHeroGreen = green;
    g.data = std::move(data);
    return g;
}

// Adds the manager, the stored record and the rejected copies to what the shared core fixture
// provides. The tests compare the manager's memory, the file and the preference separately,
// because each of them can change without the others.
class GameManagerTest : public coretest::CoreTest {
protected:
    /// Creates the run-wide game manager from scene data, as the menu scene does.
    GameManager* Create(Json fields = Json::object()) {
        Json component = {{"type", "GameManager"}, {"isScriptMain", true}};
        // Fields passed by a test are merged over the defaults and win on equal keys. With the
        // default empty object the component stays as written above.
        component.update(fields);
        Build({{{"name", "GameManager"}, {"components", {component}}}});
        return GameManager::instance.Get();
    }
    /// The next start of the app, with a new game manager.
    GameManager* Restart(Json fields = Json::object()) {
        // The game is started again before the manager is built, so the manager a test held until
        // now belongs to the earlier start. Tests take the returned pointer and copy beforehand
        // whatever they want to compare.
        StartAgain();
        return Create(std::move(fields));
    }
    std::string PrefsPath() const { return root + "/preferences.json"; }
    std::string Recorded() { return eng::Platform::Prefs().GetString("DataGame"); }
    // Asks for the key itself, so a missing record is not confused with an empty one.
    bool HasRecord() { return eng::Platform::Prefs().HasKey("DataGame"); }
    /// The copies of rejected save files beside the save, oldest first.
    std::vector<std::string> Rejected() {
        std::vector<std::string> copies;
        const std::string prefix = SavePath() + ".rejected-";
        for (const auto& entry : std::filesystem::directory_iterator(root))
            if (entry.path().string().rfind(prefix, 0) == 0) copies.push_back(entry.path());
        // A directory is listed in no particular order. Sorting by name gives oldest first as long
        // as the suffix after ".rejected-" grows with each copy, and the test of the newest copies
        // depends on that.
        std::sort(copies.begin(), copies.end());
        return copies;
    }
    /// The preference the game would have stored for the save file as it now is.
    std::string VouchingRecord() {
        // Needs the save file to exist, since its present write time is read and encoded.
        // Comparing the result with Recorded() therefore tells whether a start would still accept
        // the file's time.
        return SaveFile::EncodeWriteTimeText(files::LastWriteTimeUtcTicks(SavePath()).value());
    }
};

// The file name is appended without a separator. The data path here ends in "/Runner", so adding
// "DataGame.txt" gives "RunnerDataGame.txt" inside root, not a file in a folder named Runner.
TEST_F(GameManagerTest, SavePathIsTheDataFolderFollowedByTheFileName) {
    GameManager* gm = Create();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->FileDatapath(), eng::Platform::PersistentDataPath() + "DataGame.txt");
    EXPECT_EQ(gm->FileDatapath(), root + "/RunnerDataGame.txt");
}

// Without scene fields, new progress is 100 coins, 5 bullets for each hero and one open level. It
// lives in memory until something saves it, so a first start leaves neither file, temporary file
// nor record.
TEST_F(GameManagerTest, FirstStartMakesNewProgressAndWritesNothing) {
    GameManager* gm = Create();
    EXPECT_EQ(gm->gameData, Progress(100, 5, 5, 5, {{0, 0}}));
    EXPECT_FALSE(gm->CheckGameContainData());
    EXPECT_FALSE(files::Exists(SavePath() + ".tmp"));
    EXPECT_FALSE(HasRecord());
    // Frames do not save.
    rt->Frame(1 / 60.f);
    EXPECT_FALSE(files::Exists(SavePath()));
}

TEST_F(GameManagerTest, GoingToTheBackgroundSavesWhatChangedSinceTheLastSave) {
    GameManager* gm = Create();
    gm->PlussCoin(7);
    rt->ApplicationPause(true);
    ASSERT_TRUE(files::Exists(SavePath())) << "a phone may end the app in the background";
    EXPECT_EQ(Recorded(), VouchingRecord());
    rt->ApplicationPause(false);

    // Nothing changed since: the next away leaves the file as it is.
    const std::string record = Recorded();
    // If the second pause did save, the file would now get a later write time. Without this wait
    // both saves could share one time and the two comparisons below would pass unnoticed.
    WaitPast(SavePath());
    rt->ApplicationPause(true);
    rt->ApplicationPause(false);
    // The stored preference and the file's own time are both compared with the old record, so a
    // rewrite of either one shows.
    EXPECT_EQ(Recorded(), record);
    EXPECT_EQ(VouchingRecord(), record);

    // Killed now (no quit): the next start has the coins.
    gm->LostBullet(2, CharacterHero::HeroRed);
    rt->ApplicationPause(true);
    EXPECT_EQ(Restart()->gameData, Progress(107, 3, 5, 5, {{0, 0}}));
}

// One scene number fills all three bullet stocks, while the coins have a number of their own.
TEST_F(GameManagerTest, SceneDataSetsTheNewProgress) {
    GameManager* gm = Create({{"numberCoinNewData", 250}, {"numberBulletNewData", 2}});
    EXPECT_EQ(gm->gameData, Progress(250, 2, 2, 2, {{0, 0}}));
}

TEST_F(GameManagerTest, SaveRecordsTheWriteTimeAndTheNextStartRestoresTheRecord) {
    GameManager* gm = Create();
    gm->PlussCoin(23);
    gm->LostBullet(2, CharacterHero::HeroGreen);
    gm->gameData.data = {{300, 2}, {120, 1}};
    // A copy taken by value, because the manager is replaced by the restart below while the
    // expected progress must stay.
    const GameData saved = gm->gameData;
    ASSERT_TRUE(gm->SaveData());

    EXPECT_EQ(coretest::CoreTest::ReadFile(SavePath()), SaveFile::ToXml(saved));
    EXPECT_EQ(Recorded(), VouchingRecord());
    // The record is the tick count lowered by 2^63, so a present-day time comes out as a negative
    // number.
    EXPECT_EQ(Recorded().front(), '-');
    EXPECT_FALSE(files::Exists(SavePath() + ".tmp"));

    // The record is durable at once: the next start needs no normal quit.
    gm = Restart({{"numberCoinNewData", 1}});
    // The saved progress has 100 + 23 = 123 coins and 5 - 2 = 3 green bullets. The restart asks
    // for 1 coin in new progress, so a start that ignored the file could not pass by chance.
    EXPECT_EQ(gm->gameData, saved);
    EXPECT_TRUE(gm->CheckGameContainData());
}

TEST_F(GameManagerTest, QuitSavesTheProgress) {
    GameManager* gm = Create();
    gm->PlussCoin(5);
    rt->ApplicationQuit();
    ASSERT_TRUE(files::Exists(SavePath()));
    EXPECT_EQ(Restart()->GetCoin(), 105);
}

TEST_F(GameManagerTest, AFileTheGameDidNotWriteLastIsDiscarded) {
    // Each entry is one way to disturb the saved file. The lambdas capture nothing, which lets
    // them convert to plain function pointers, so they work from the path and static helpers
    // alone.
    struct Touch {
        const char* what;
        void (*apply)(const std::string& path);
    };
    const Touch touches[] = {
        {"rewritten with the same content",
         [](const std::string& path) {
             const std::string content = coretest::CoreTest::ReadFile(path);
             const auto before = files::LastWriteTimeUtcTicks(path);
             // File systems may keep write times coarsely, and a single rewrite could land on the
             // same time. The file is rewritten every 2 ms until its time differs, giving up after
             // 500 tries, about one second.
             for (int i = 0; i < 500 && files::LastWriteTimeUtcTicks(path) == before; ++i) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
                 coretest::CoreTest::WriteFile(path, content);
             }
         }},
        {"write time moved",
         [](const std::string& path) {
             const int64_t ticks = files::LastWriteTimeUtcTicks(path).value();
             // Converts to Unix time, drops the fraction of a second and adds one whole second. A
             // file written at 12.3 s is set to 13.0 s, so the new time is later than the old one
             // whatever the fraction was.
             const int64_t unix = ticks - files::kUnixEpochUtcTicks;
             ASSERT_TRUE(
                 coretest::CoreTest::SetWriteTime(path, unix / files::kUtcTicksPerSecond + 1, 0));
         }},
        {"edited",
         [](const std::string& path) {
             coretest::CoreTest::WriteFile(path, "<GameData><coin>999999</coin></GameData>");
         }},
    };
    for (const Touch& touch : touches) {
        SCOPED_TRACE(touch.what);
        GameManager* gm = Restart();
        // Makes the saved coins 150, so that the 100 coins expected after the restart prove the
        // file was not used.
        gm->PlussCoin(50);
        ASSERT_TRUE(gm->SaveData());
        const std::string record = Recorded();
        WaitPast(SavePath());
        touch.apply(SavePath());
        // Guards the test itself: if the write time had not moved, the start would rightly accept
        // the file and the checks below would mean nothing.
        ASSERT_NE(VouchingRecord(), record);

        const std::string touched = ReadFile(SavePath());
        // Cleared just before the restart, because the test counts exactly one line for the
        // rejection.
        eng::Log::Clear();
        gm = Restart();
        EXPECT_EQ(gm->gameData, Progress(100, 5, 5, 5, {{0, 0}}));
        EXPECT_FALSE(files::Exists(SavePath()));
        // Rejecting the file leaves the old record in place. It cannot vouch for the next file by
        // accident unless that file carries the very same write time.
        EXPECT_EQ(Recorded(), record);
        // Moved aside, not deleted, with one line naming the file, the reason and the copy.
        const std::vector<std::string> copies = Rejected();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), touched);
        ASSERT_EQ(eng::Log::Lines().size(), 1u);
        const std::string& line = eng::Log::Lines().front().text;
        EXPECT_NE(line.find("'" + SavePath() + "' was changed outside the game"), std::string::npos)
            << line;
        EXPECT_NE(line.find("moved it aside to '" + copies[0] + "'"), std::string::npos) << line;
        // The next case also expects exactly one copy, so this one has to go.
        std::filesystem::remove(copies[0]);
    }
}

TEST_F(GameManagerTest, OnlyTheNewestRejectedSavesAreKept) {
    std::vector<std::string> contents;
    // Every round saves, waits so that the write time must differ, overwrites the file and starts
    // again, which moves the file aside. The next round then begins without a save.
    for (int i = 0; i < 5; ++i) {
        GameManager* gm = Restart();
        ASSERT_TRUE(gm->SaveData());
        WaitPast(SavePath());
        contents.push_back("<GameData><coin>" + std::to_string(i) + "</coin></GameData>");
        WriteFile(SavePath(), contents.back());
        Restart();
    }
    const std::vector<std::string> copies = Rejected();
    // Five files were rejected and three copies remain. Rounds 0 and 1 are gone, so copies[0]
    // holds the content of round 2 and copies[2] that of round 4, hence the offset of 2.
    ASSERT_EQ(copies.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(copies[i]), contents[i + 2]) << i;
}

TEST_F(GameManagerTest, AWorkedExampleOfTheRecordedTimeIsTrusted) {
    // The hand-computed record of 2024-01-01T00:00:00.1234567Z (see SaveFileTimeTest).
    WriteFile(SavePath(), "<GameData><coin>321</coin></GameData>");
    if (!SetWriteTime(SavePath(), 1704067200, 123456700))
        GTEST_SKIP() << "the file system does not keep write times to 100 ns";
    // The time is 638396640001234567 steps of 100 ns counted from the start of year 1:
    // 638396640000000000 for the date and 1234567 for the fraction of a second. Subtracting 2^63 =
    // 9223372036854775808 gives the text stored here.
    eng::Platform::Prefs().SetString("DataGame", "-8584975396853541241");
    ASSERT_TRUE(eng::Platform::Prefs().Save());

    // A save without level entries opens level 1.
    EXPECT_EQ(Restart()->gameData, Progress(321, 0, 0, 0, {{0, 0}}));
    // One tick off is another time.
    ASSERT_TRUE(SetWriteTime(SavePath(), 1704067200, 123456800));
    // The fraction went from 123456700 to 123456800 ns, a single step of 100 ns. The comparison
    // has no tolerance, so the start falls back to the 100 coins of new progress.
    EXPECT_EQ(Restart()->GetCoin(), 100);
}

TEST_F(GameManagerTest, StartWithoutTrustedRecord) {
    // In the record column "vouch" is a marker, replaced below by the record that matches the file
    // just written. Other non-empty text is stored as it stands.
    struct Case {
        const char* what;
        std::string record;  // empty: none
        std::string content;
        std::string reason;
    };
    // The first two cases hold a readable save that fails on its record, and the last two have a
    // matching record but fail on their content. All four must end alike: new progress, the file
    // moved aside and one line giving the reason.
    const Case cases[] = {
        {"a file but no record (first run)", "", SaveFile::ToXml(NewProgress(7, 7)),
         "has no recorded write time"},
        {"an unparseable record", "soon", SaveFile::ToXml(NewProgress(7, 7)),
         "has no valid recorded write time (the preference \"DataGame\" is \"soon\")"},
        {"a vouched file that is malformed", "vouch", "<GameData><coin>7</coin>",
         "does not read as a save: malformed XML"},
        {"a vouched file with another root", "vouch", "<Progress><coin>7</coin></Progress>",
         "does not read as a save: the root is <Progress>, not <GameData>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAgain();
        files::Delete(SavePath());
        // The previous case may have left a record behind, and the first-run case needs the key to
        // be absent, not merely wrong.
        eng::Platform::Prefs().DeleteKey("DataGame");
        WriteFile(SavePath(), c.content);
        // The file has to be written before this point, because the matching record is computed
        // from its write time.
        if (c.record == "vouch")
            eng::Platform::Prefs().SetString("DataGame", VouchingRecord());
        else if (!c.record.empty())
            eng::Platform::Prefs().SetString("DataGame", c.record);
        ASSERT_TRUE(eng::Platform::Prefs().Save());

        // Copies left by an earlier case would break the count of one below.
        for (const std::string& copy : Rejected()) std::filesystem::remove(copy);
        eng::Log::Clear();
        GameManager* gm = Restart();
        EXPECT_EQ(gm->gameData, Progress(100, 5, 5, 5, {{0, 0}}));
        EXPECT_FALSE(files::Exists(SavePath()));
        const std::vector<std::string> copies = Rejected();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), c.content);
        ASSERT_EQ(eng::Log::Lines().size(), 1u);
        EXPECT_NE(eng::Log::Lines().front().text.find(c.reason), std::string::npos)
            << eng::Log::Lines().front().text;
    }
}

TEST_F(GameManagerTest, StorageThatCannotBeReadNowIsKeptByteForByteAndNotSavedOver) {
    // Permissions bind the game only as a user other than root: as root, the game runs as
    // nobody in a child process.
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || nobody->pw_uid == 0) GTEST_SKIP() << "no unprivileged user to run as";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    struct Case {
        const char* what;
        bool preferences;  // which file is at mode 000
    };
    const Case cases[] = {
        {"the save file at mode 000", false},
        {"the preferences at mode 000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Locking either file must have the same effect, since the game can judge the save only
        // with both the file and its record in hand.
        const std::string locked = c.preferences ? PrefsPath() : SavePath();
        StartAgain();
        GameManager* gm = Create();
        gm->PlussCoin(42);
        gm->gameData.data = {{10, 1}, {20, 2}};
        ASSERT_TRUE(gm->SaveData());
        const GameData progress = gm->gameData;
        const std::string save = ReadFile(SavePath());
        const std::string prefs = ReadFile(PrefsPath());
        // No game may be running in this process when the files are locked and the process forks,
        // or its own saving could disturb the files under test.
        StopRuntime();
        // The folder lets anyone write, so only the game's own choice keeps the files.
        ASSERT_EQ(::chmod(root.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(locked.c_str(), 0), 0);

        // Dropping root cannot be undone, so it happens in a child. The child reports through its
        // exit code and leaves with _exit, which skips the test program's own cleanup; codes 10 to
        // 15 each name the step that failed.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is changed first, because a process that has given up root may no longer
            // change it. When the test already runs as an ordinary user, both calls are skipped.
            if (::getuid() != uid && (::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(10);
            eng::Log::SetEcho(false);
            eng::Log::Clear();
            // The folder is configured again under the new user, so that the files are opened with
            // that user's rights.
            eng::Platform::Configure(root);
            StartRuntime();
            gm = Create();
            // Unreadable storage gives new progress to play with, and SavingOff() must tell that
            // it will not be written.
            if (gm->gameData != Progress(100, 5, 5, 5, {{0, 0}})) ::_exit(11);
            if (!gm->SavingOff()) ::_exit(12);
            gm->PlussCoin(5);
            gm->AddLevelInGameData(1);
            // Progress has changed by now and four routes to a save are tried: the unlock, this
            // direct call, the pause and the quit. Any of them could replace the locked file,
            // since renaming over a file needs rights on the folder, not on the file.
            if (gm->SaveData()) ::_exit(13);
            rt->ApplicationPause(true);
            rt->ApplicationQuit();
            // Said once, and never again however often the game would save.
            if (eng::Log::Count(eng::LogLevel::Warning) != 1) ::_exit(14);
            const std::string& line = eng::Log::Lines().front().text;
            if (line.find("Permission denied") == std::string::npos ||
                line.find("does not save") == std::string::npos)
                ::_exit(15);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The mode is put back before the comparisons, because an ordinary user could not read the
        // locked file either.
        ASSERT_EQ(::chmod(locked.c_str(), 0644), 0);
        // The status printed is the raw wait value, not the exit code. On Linux an exit with 13
        // shows as 13 * 256 = 3328.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        EXPECT_EQ(ReadFile(SavePath()), save);
        EXPECT_EQ(ReadFile(PrefsPath()), prefs);
        EXPECT_TRUE(Rejected().empty());
        EXPECT_FALSE(files::Exists(SavePath() + ".tmp"));
        // Readable again, the progress is all there.
        EXPECT_EQ(Restart()->gameData, progress);
    }
}

TEST_F(GameManagerTest, ValuesOfATrustedSaveAreKeptInRange) {
    WriteFile(SavePath(),
              "<GameData><coin>-5</coin><bulletHeroRed>-1</bulletHeroRed>"
              "<bulletHeroBlue>3</bulletHeroBlue><bulletHeroGreen>-2147483648</bulletHeroGreen>"
              "<data><LevelGame><point>-10</point><star>7</star></LevelGame>"
              "<LevelGame><point>40</point><star>-1</star></LevelGame></data></GameData>");
    eng::Platform::Prefs().SetString("DataGame", VouchingRecord());
    ASSERT_TRUE(eng::Platform::Prefs().Save());
    // Negative coins, bullets, points and stars rise to 0, and 7 stars fall to the limit of 3.
    // Values within range, such as 3 blue bullets and 40 points, pass unchanged.
    const GameData expected = Progress(0, 0, 3, 0, {{0, 3}, {40, 0}});
    // The display read comes first, while the file still lies as written, and must apply the same
    // limits as the start after it.
    EXPECT_EQ(GameManager::LoadForDisplay(), expected);
    EXPECT_EQ(Restart()->gameData, expected);
}

TEST_F(GameManagerTest, ATrustedSaveWithoutLevelsOpensLevelOneAndKeepsItsCoinsAndBullets) {
    // The level list may be missing, self-closed or an empty pair of tags, and all three must read
    // the same. Blue and green are absent from the file and load as 0, not as the 5 of new
    // progress.
    for (const char* data : {"", "<data />", "<data></data>"}) {
        SCOPED_TRACE(data);
        StartAgain();
        WriteFile(SavePath(), std::string("<GameData><coin>321</coin><bulletHeroRed>4"
                                          "</bulletHeroRed>") +
                                  data + "</GameData>");
        eng::Platform::Prefs().SetString("DataGame", VouchingRecord());
        ASSERT_TRUE(eng::Platform::Prefs().Save());
        EXPECT_EQ(Restart()->gameData, Progress(321, 4, 0, 0, {{0, 0}}));
        EXPECT_EQ(GameManager::LoadForDisplay(), Progress(321, 4, 0, 0, {{0, 0}}));
    }
}

TEST_F(GameManagerTest, CoinAndBulletSumsHoldAtTheEndsOfTheRange) {
    GameManager* gm = Create();
    // The manager starts with 100 coins, so the true sum lies 100 above the largest int. The
    // addition must stop at the limit instead of overflowing.
    gm->PlussCoin(std::numeric_limits<int>::max());
    EXPECT_EQ(gm->GetCoin(), std::numeric_limits<int>::max());
    gm->PlussCoin(50);
    EXPECT_EQ(gm->GetCoin(), std::numeric_limits<int>::max()) << "no wrap to a debt";
    // Taking 10 from a value 3 above the smallest int would pass the lower end by 7, so the result
    // is held there.
    gm->gameData.coin = std::numeric_limits<int>::min() + 3;
    gm->LossCoin(10);
    EXPECT_EQ(gm->GetCoin(), std::numeric_limits<int>::min());
    gm->PlussBullet(std::numeric_limits<int>::max(), CharacterHero::HeroBlue);
    gm->PlussBullet(1, CharacterHero::HeroBlue);
    EXPECT_EQ(gm->GetBullet(CharacterHero::HeroBlue), std::numeric_limits<int>::max());
}

// A lone record is no error to repair. The start has nothing to move aside and leaves the
// preference as it was.
TEST_F(GameManagerTest, AMissingFileWithARecordGivesNewProgressAndKeepsTheRecord) {
    ASSERT_TRUE(Create()->SaveData());
    const std::string record = Recorded();
    files::Delete(SavePath());
    GameManager* gm = Restart();
    EXPECT_EQ(gm->gameData, Progress(100, 5, 5, 5, {{0, 0}}));
    EXPECT_EQ(Recorded(), record);
}

TEST_F(GameManagerTest, AddLevelOnlyUnlocksTheNextLevelAndSaves) {
    GameManager* gm = Create();
    gm->gameData.data = {{10, 1}, {20, 2}};

    // An unlock is accepted when the level just finished is the last open one. With two entries
    // that is level 2, so 1, 3 and -1 change nothing and cause no save.
    gm->AddLevelInGameData(1);
    gm->AddLevelInGameData(3);
    gm->AddLevelInGameData(-1);
    EXPECT_EQ(gm->gameData.data.size(), 2u);
    EXPECT_FALSE(files::Exists(SavePath())) << "no unlock, no save";

    gm->AddLevelInGameData(2);
    EXPECT_EQ(gm->gameData.data, (std::vector<LevelGame>{{10, 1}, {20, 2}, {0, 0}}));
    // No SaveData() or quit was called here, so finding three levels after the restart proves that
    // the unlock saved by itself.
    EXPECT_EQ(Restart()->gameData.data.size(), 3u);
}

TEST_F(GameManagerTest, LevelResultsChangeOnlyExistingEntriesAndDoNotSave) {
    GameManager* gm = Create();
    gm->gameData.data = {{0, 0}, {0, 0}};
    // Levels count from 1 while the list counts from 0, so level 2 changes the second entry.
    gm->UpdatePointInGameData(2, 480);
    gm->UpdateStarInGameData(2, 3);
    gm->UpdateStarInGameData(1, 1);
    EXPECT_EQ(gm->gameData.data, (std::vector<LevelGame>{{0, 1}, {480, 3}}));

    // Level 3 lies past the end and level 0 before the start. Each call logs one line and leaves
    // the list alone, hence the two lines expected below.
    gm->UpdatePointInGameData(3, 5);
    gm->UpdateStarInGameData(0, 5);
    EXPECT_EQ(gm->gameData.data, (std::vector<LevelGame>{{0, 1}, {480, 3}}));
    EXPECT_EQ(eng::Log::Lines().size(), 2u);
    EXPECT_FALSE(files::Exists(SavePath()));
}

TEST_F(GameManagerTest, BulletStocksPerHero) {
    GameManager* gm = Create();
    gm->gameData.bulletHeroRed = 1;
    gm->gameData.bulletHeroBlue = 3;
    gm->gameData.bulletHeroGreen = 8;
    // A value outside the named heroes, to show that the lookups cope with it as they do with
    // Null.
    const auto notAHero = static_cast<CharacterHero>(7);

    EXPECT_EQ(gm->GetBullet(CharacterHero::HeroRed), 1);
    EXPECT_EQ(gm->GetBullet(CharacterHero::HeroBlue), 3);
    EXPECT_EQ(gm->GetBullet(CharacterHero::HeroGreen), 8);
    EXPECT_EQ(gm->GetBullet(CharacterHero::Null), 0);
    EXPECT_EQ(gm->GetBullet(notAHero), 0);

    // Taking 4 from a stock of 3 stops at 0. Bullets differ here from coins, which may become a
    // debt.
    gm->LostBullet(4, CharacterHero::HeroBlue);
    EXPECT_EQ(gm->gameData.bulletHeroBlue, 0);
    gm->LostBullet(3, CharacterHero::HeroGreen);
    EXPECT_EQ(gm->gameData.bulletHeroGreen, 5);
    gm->LostBullet(1, CharacterHero::Null);
    gm->LostBullet(1, notAHero);
    EXPECT_TRUE(eng::Log::Lines().empty());

    // Adding to Null logs a message, whereas taking from Null above stayed silent. This is the
    // single line counted at the end.
    gm->PlussBullet(5, CharacterHero::Null);
    EXPECT_TRUE(eng::Log::Contains("Not Character Hero"));
    gm->PlussBullet(2, CharacterHero::HeroRed);
    EXPECT_EQ(gm->gameData.bulletHeroRed, 3);
    EXPECT_EQ(gm->gameData.bulletHeroBlue, 0);
    EXPECT_EQ(gm->gameData.bulletHeroGreen, 5);
    EXPECT_EQ(eng::Log::Lines().size(), 1u);
}

TEST_F(GameManagerTest, CoinsHaveNoLowerBound) {
    GameManager* gm = Create();
    gm->PlussCoin(20);
    EXPECT_EQ(gm->GetCoin(), 120);
    // In memory 120 - 150 gives -30 and stays so. The lift to 0 happens when a save is loaded, not
    // when coins are spent.
    gm->LossCoin(150);
    EXPECT_EQ(gm->GetCoin(), -30);
    EXPECT_EQ(gm->gameData.coin, -30);
}

TEST_F(GameManagerTest, ResetDeletesTheFileKeepsTheRecordAndTheNextSaveWritesBoth) {
    GameManager* gm = Create({{"numberCoinNewData", 40}});
    gm->gameData.data = {{1, 1}, {2, 2}, {3, 3}};
    ASSERT_TRUE(gm->SaveData());
    const std::string record = Recorded();
    // The clock must move on, so the next save's write time differs from the old record.
    WaitPast(SavePath());

    gm->ResetData();
    // Reset rebuilds the progress from the manager's own settings, so the 40 coins come from the
    // scene data and the bullets from the default of 5. Three levels shrink back to one.
    EXPECT_EQ(gm->gameData, Progress(40, 5, 5, 5, {{0, 0}}));
    EXPECT_FALSE(gm->CheckGameContainData());
    EXPECT_EQ(Recorded(), record);

    ASSERT_TRUE(gm->SaveData());
    EXPECT_TRUE(gm->CheckGameContainData());
    EXPECT_NE(Recorded(), record);
    EXPECT_EQ(Recorded(), VouchingRecord());
}

TEST_F(GameManagerTest, LoadForDisplayReadsAsTheStartDoesButChangesNothing) {
    GameManager* gm = Create({{"numberCoinNewData", 60}});
    gm->gameData.data = {{9, 3}, {4, 1}};
    ASSERT_TRUE(gm->SaveData());
    const std::string saved = ReadFile(SavePath());
    // LoadForDisplay is static and has to work without a running game or a manager.
    StopRuntime();

    EXPECT_EQ(FormatProgress(GameManager::LoadForDisplay()),
              "coin 60\nbulletHeroRed 5\nbulletHeroBlue 5\nbulletHeroGreen 5\n"
              "level 1 point 9 star 3\nlevel 2 point 4 star 1\n");

    // A file changed outside the game: a start moves it aside, a display leaves it and says
    // what a start would do.
    WriteFile(SavePath(), "<GameData><coin>1</coin></GameData>");
    eng::Log::Clear();
    // No scene is consulted, so the fallback shows 100 coins and not the 60 this test gave its
    // manager. A caller can pass its own numbers for coins and bullets, as the call with 30 and 1
    // does.
    EXPECT_EQ(GameManager::LoadForDisplay(), Progress(100, 5, 5, 5, {{0, 0}}));
    ASSERT_EQ(eng::Log::Lines().size(), 1u);
    const std::string& said = eng::Log::Lines().front().text;
    EXPECT_NE(said.find("'" + SavePath() + "' was changed outside the game"), std::string::npos)
        << said;
    EXPECT_NE(said.find("; a start of the game moves it aside to '" + SavePath() + ".rejected-"),
              std::string::npos)
        << said;
    EXPECT_TRUE(Rejected().empty());
    EXPECT_EQ(GameManager::LoadForDisplay(30, 1), Progress(30, 1, 1, 1, {{0, 0}}));
    EXPECT_EQ(ReadFile(SavePath()), "<GameData><coin>1</coin></GameData>");

    // A save interrupted before its rename: a start completes it, a display only reads it.
    WaitPast(SavePath());
    const std::string interrupted = SaveFile::ToXml(Progress(8, 8, 8, 8, {}));
    ASSERT_TRUE(files::WriteTemporary(SavePath(), interrupted));
    // The record is taken from the temporary file, not from the one under the real name. A rename
    // keeps the write time, so the same record stays valid once the save is completed.
    eng::Platform::Prefs().SetString(
        "DataGame",
        SaveFile::EncodeWriteTimeText(files::LastWriteTimeUtcTicks(SavePath() + ".tmp").value()));
    ASSERT_TRUE(eng::Platform::Prefs().Save());
    EXPECT_EQ(GameManager::LoadForDisplay(), Progress(8, 8, 8, 8, {{0, 0}}));
    // Neither file may move: the temporary one still waits for a start to finish it, and the older
    // one keeps its content.
    EXPECT_EQ(ReadFile(SavePath() + ".tmp"), interrupted);
    EXPECT_EQ(ReadFile(SavePath()), "<GameData><coin>1</coin></GameData>");
}

TEST_F(GameManagerTest, ASaveThatCannotBeWrittenIsReportedAndTheGamePlaysOn) {
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only folder" : "full disk");
        StartAgain();
        eng::Platform::Prefs().DeleteKey("DataGame");
        ASSERT_TRUE(eng::Platform::Prefs().Save());
        files::Delete(SavePath());
        eng::Log::Clear();

        // The kernel refuses new files in /proc even to the superuser, which a folder without
        // write permission does not.
        if (readOnly) eng::Platform::Configure("/proc/self");
        eng::Log::Clear();  // the folder's own complaint is not the save's
        GameManager* gm = Create();
        gm->PlussCoin(11);
        bool saved;
        {
            // Held by a pointer so that the full disk is simulated in one of the two cases. It
            // ends with this block, which gives the later saves room again.
            std::unique_ptr<coretest::FullDisk> full;
            if (!readOnly) full = std::make_unique<coretest::FullDisk>();
            saved = gm->SaveData();
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(eng::Log::Lines().size(), 1u);
        const std::string& line = eng::Log::Lines().front().text;
        // The message must begin with this text, path included, and be the only line, so a failed
        // save is reported once.
        EXPECT_EQ(line.rfind("cannot save the progress to '" + gm->FileDatapath() + "': ", 0), 0u)
            << line;
        EXPECT_NE(line.find("; the progress is kept in memory"), std::string::npos) << line;
        EXPECT_FALSE(files::Exists(gm->FileDatapath()));
        EXPECT_FALSE(files::Exists(gm->FileDatapath() + ".tmp"));
        EXPECT_FALSE(eng::Platform::Prefs().HasKey("DataGame")) << "no record of a failed save";

        // Play goes on with the progress in memory; an unlock tries to save again.
        rt->Frame(1 / 60.f);
        gm->AddLevelInGameData(1);
        // 100 + 11 = 111 coins and the second level are present although SaveData() failed, so a
        // failed save does not roll the progress back.
        EXPECT_EQ(gm->gameData, Progress(111, 5, 5, 5, {{0, 0}, {0, 0}}));
        if (!readOnly) {
            // With room again, the next save goes through.
            ASSERT_TRUE(gm->SaveData());
            EXPECT_EQ(Restart()->gameData, Progress(111, 5, 5, 5, {{0, 0}, {0, 0}}));
        }
    }
    // The folder setting is shared by the whole process, so it is put back before the test ends.
    eng::Platform::Configure(root);
}

}  // namespace
