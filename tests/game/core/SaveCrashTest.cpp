#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "CoreTestSupport.h"
#include "engine/platform/Files.h"
#include "game/core/GameManager.h"
#include "game/core/SaveFile.h"

namespace {

using coretest::Json;
namespace files = eng::files;

/// Progress number n: every field tells n apart, so a mix of two saves cannot pass for one.
GameData Marked(int n) {
    GameData g;
    g.coin = 1000000 + n;
    g.bulletHeroRed = n % 97;
    g.bulletHeroBlue = n * 7 % 1000;
    g.bulletHeroGreen = n;
    for (int k = 0; k <= n % 6; ++k) g.data.emplace_back(n * 10 + k, k % 4);
    return g;
}

/// The n of Marked(n), or -1 for any other progress (new progress among them).
int MarkOf(const GameData& g) {
    const int n = g.coin - 1000000;
    return n >= 0 && g == Marked(n) ? n : -1;
}

class SaveCrashTest : public coretest::CoreTest {
protected:
    GameManager* Create() {
        Build({{{"name", "GameManager"},
                {"components", {{{"type", "GameManager"}, {"isScriptMain", true}}}}}});
        return GameManager::instance.Get();
    }
    GameManager* Restart() {
        StartAgain();
        return Create();
    }
    std::string Temporary() const { return SavePath() + ".tmp"; }
};

enum class Crash { TornTemporary, TemporaryNotVouched, VouchedNotRenamed, Renamed };

TEST_F(SaveCrashTest, EachMomentOfASaveLeavesTheOldOrTheNewProgress) {
    struct Case {
        const char* what;
        Crash crash;
        bool newWins;
    };
    const Case cases[] = {
        {"torn temporary", Crash::TornTemporary, false},
        {"temporary written, record not stored", Crash::TemporaryNotVouched, false},
        {"record stored, not renamed", Crash::VouchedNotRenamed, true},
        {"renamed", Crash::Renamed, true},
    };
    const GameData fresh = NewProgress(100, 5);
    for (bool firstSave : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (firstSave ? ", first save" : ", later save"));
            StartAgain();
            SaveFile(SavePath(), eng::Platform::Prefs()).Delete();
            eng::Platform::Prefs().DeleteKey("DataGame");
            ASSERT_TRUE(eng::Platform::Prefs().Save());
            if (!firstSave) {
                ASSERT_TRUE(SaveFile(SavePath(), eng::Platform::Prefs()).Save(Marked(1)));
                WaitPast(SavePath());
            }

            // The storage a save of Marked(2) leaves when killed at that moment.
            const std::string xml = SaveFile::ToXml(Marked(2));
            if (c.crash == Crash::TornTemporary) {
                WriteFile(Temporary(), xml.substr(0, xml.size() / 2));
            } else {
                ASSERT_TRUE(files::WriteTemporary(SavePath(), xml));
                if (c.crash != Crash::TemporaryNotVouched) {
                    eng::Platform::Prefs().SetString(
                        "DataGame", SaveFile::EncodeWriteTimeText(
                                        files::LastWriteTimeUtcTicks(Temporary()).value()));
                    ASSERT_TRUE(eng::Platform::Prefs().Save());
                }
                if (c.crash == Crash::Renamed) {
                    ASSERT_TRUE(files::CommitTemporary(SavePath()));
                }
            }

            const GameData expected = c.newWins ? Marked(2) : firstSave ? fresh : Marked(1);
            EXPECT_EQ(Restart()->gameData, expected);
            // The start tidied up: no temporary, and a file that the record vouches for.
            EXPECT_FALSE(files::Exists(Temporary()));
            if (expected != fresh) {
                EXPECT_EQ(ReadFile(SavePath()), SaveFile::ToXml(expected));
                EXPECT_EQ(eng::Platform::Prefs().GetString("DataGame"),
                          SaveFile::EncodeWriteTimeText(
                              files::LastWriteTimeUtcTicks(SavePath()).value()));
            }
            // And the start after that finds the same.
            EXPECT_EQ(Restart()->gameData, expected);
        }
    }
}

TEST_F(SaveCrashTest, AFailedRenameKeepsTheNewProgressForTheNextStartAndTheNextSave) {
    GameManager* gm = Create();
    gm->gameData = Marked(1);
    ASSERT_TRUE(gm->SaveData());
    const auto blockRename = [&] {
        // A folder in the save file's place: the rename fails after the record is stored.
        WaitPast(SavePath());
        files::Delete(SavePath());
        ASSERT_TRUE(files::CreateFolder(SavePath() + "/blocker"));
    };

    blockRename();
    gm->gameData = Marked(2);
    EXPECT_FALSE(gm->SaveData());
    EXPECT_TRUE(files::Exists(Temporary()));
    std::filesystem::remove_all(SavePath());
    // Killed now, the next start finishes the rename.
    gm = Restart();
    EXPECT_EQ(MarkOf(gm->gameData), 2);
    EXPECT_FALSE(files::Exists(Temporary()));

    blockRename();
    gm->gameData = Marked(3);
    EXPECT_FALSE(gm->SaveData());
    std::filesystem::remove_all(SavePath());
    // The next save finishes that rename before it replaces the temporary, so even a save
    // that then fails to write (a full disk) leaves progress 3, not fresh progress.
    WaitPast(Temporary());
    gm->gameData = Marked(4);
    {
        coretest::FullDisk full;
        EXPECT_FALSE(gm->SaveData());
    }
    EXPECT_EQ(MarkOf(Restart()->gameData), 3);
}

/// What the child reports through the pipe around each save.
struct Report {
    int32_t n;
    int32_t done;  // 0: about to save n, 1: saved n
};

TEST_F(SaveCrashTest, KilledDuringSaveDataTheNextStartFindsTheOldOrTheNewProgress) {
    GameManager* gm = Create();
    gm->gameData = Marked(0);
    ASSERT_TRUE(gm->SaveData());

    std::mt19937 random(20240101);
    int stored = 0;  // the progress storage holds before each trial
    int oldFound = 0, newFound = 0;
    constexpr int kTrials = 120;
    for (int trial = 0; trial < kTrials; ++trial) {
        // Even trials save in a loop, odd ones once after a random delay; either way the kill
        // lands at a random moment.
        const bool loop = trial % 2 == 0;
        const int childDelayUs = loop ? 0 : std::uniform_int_distribution<>(0, 3000)(random);
        const int killDelayUs = std::uniform_int_distribution<>(0, loop ? 25000 : 8000)(random);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            ::usleep(static_cast<useconds_t>(childDelayUs));
            for (int i = 1; i <= 100000; ++i) {
                Report report{stored + i, 0};
                gm->gameData = Marked(report.n);
                if (::write(pipeFds[1], &report, sizeof report) != sizeof report) ::_exit(2);
                gm->SaveData();
                report.done = 1;
                if (::write(pipeFds[1], &report, sizeof report) != sizeof report) ::_exit(2);
                if (!loop) break;
            }
            while (true) ::pause();  // wait for the kill
        }

        ::close(pipeFds[1]);
        ::usleep(static_cast<useconds_t>(killDelayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

        int lastDone = stored, lastStarted = stored;
        Report report;
        while (::read(pipeFds[0], &report, sizeof report) == sizeof report)
            (report.done ? lastDone : lastStarted) = report.n;
        ::close(pipeFds[0]);

        gm = Restart();
        const int found = MarkOf(gm->gameData);
        ASSERT_TRUE(found == lastDone || (found == lastStarted && lastStarted > lastDone))
            << "trial " << trial << ": found progress " << found << " (" << gm->GetCoin()
            << " coins), last save completed " << lastDone << ", last begun " << lastStarted;
        (found == lastDone ? oldFound : newFound)++;
        stored = found;
    }
    RecordProperty("kills_finding_the_completed_save", oldFound);
    RecordProperty("kills_finding_the_interrupted_save", newFound);
}

}  // namespace
