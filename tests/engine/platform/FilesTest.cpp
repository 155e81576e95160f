/*
 * Exercises the eng::files functions on real files in a fresh temporary folder and checks the
 * results with its own stream helpers, so an error in the tested reader cannot mask one in the
 * writer. The main path under test writes a temporary file beside the target and renames it into
 * place, either in one call or split into WriteTemporary and CommitTemporary. Several tests break
 * one stage of that path and require the old content to survive with an error reported. Others
 * cover folders, path splitting, write times as 100 ns ticks and the hook called after durable
 * writes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;

/// A fresh folder under the system's temporary directory, removed with everything in it.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // Process id and random number together keep test processes running side by side out of
        // each other's folders.
        folder = (fs::temp_directory_path() /
                  ("eng_files_test_" + std::to_string(::getpid()) + "_" + std::to_string(seed())))
                     .string();
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        // ReadOnlyFolderKeepsTheOldFile takes away the folder's write permission, without which
        // its entries could not be removed. Errors go into a variable, so clean-up never throws.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    std::string Path(const std::string& name) const { return folder + "/" + name; }

    static void WriteFile(const std::string& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        ASSERT_TRUE(out.good()) << path;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void SetWriteTime(const std::string& path, int64_t seconds, long nanos) {
        struct timespec times[2];
        times[0].tv_sec = static_cast<time_t>(seconds);
        times[0].tv_nsec = nanos;
        // The first entry is the access time and the second the modification time, the one the
        // tests read back. Nanoseconds count forward from the second, so 1 ns before 1970 is
        // second -1 with 999999999.
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    }
    /// Whether the file system kept the time SetWriteTime gave, to the nanosecond.
    static bool KeepsWriteTime(const std::string& path, int64_t seconds, long nanos) {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0 && info.st_mtim.tv_sec == seconds &&
               info.st_mtim.tv_nsec == nanos;
    }

    std::string folder;
};

TEST_F(FilesTest, WriteAtomicThenReadRoundTripsAnyBytes) {
    std::string allBytes;
    // Every byte value four times over, zero bytes and line ends among them, so text handling or
    // stopping at a zero would be caught.
    for (int i = 0; i < 4 * 256; ++i) allBytes.push_back(static_cast<char>(i % 256));
    // Larger than one read buffer, so reading must gather several chunks.
    std::string large(1 << 20, '\0');
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& c : large) c = static_cast<char>(random());

    const std::string path = Path("save.bin");
    // Each write replaces the last one, shrinking too: no tail of older content may survive.
    for (const std::string& content : {large, allBytes, std::string("short"), std::string()}) {
        std::string error;
        ASSERT_TRUE(files::WriteAtomic(path, content, &error)) << error;
        EXPECT_EQ(error, "");
        // Checked with the test's own reader first and then with files::Read, which tells a bad
        // write from a bad read.
        EXPECT_EQ(ReadFile(path), content);
        EXPECT_EQ(files::Read(path), content);
        EXPECT_FALSE(fs::exists(files::TemporaryPath(path)));
    }
}

TEST_F(FilesTest, ExistsAndDeleteSeeRegularFilesOnly) {
    const std::string file = Path("file.txt");
    EXPECT_FALSE(files::Exists(file));
    EXPECT_TRUE(files::Delete(file)) << "nothing there counts as deleted";

    WriteFile(file, "x");
    EXPECT_TRUE(files::Exists(file));
    EXPECT_TRUE(files::Delete(file));
    EXPECT_FALSE(files::Exists(file));
    EXPECT_FALSE(fs::exists(file));

    EXPECT_FALSE(files::Exists(folder));
    // Delete answers whether no file is left at the path, so a missing file succeeds while a
    // folder, which stays, fails.
    EXPECT_FALSE(files::Delete(folder));
    EXPECT_TRUE(fs::is_directory(folder));

    WriteFile(file, "x");
    EXPECT_FALSE(files::Exists(file + "/inside"));
    EXPECT_TRUE(files::Delete(file + "/inside")) << "a path below a file can hold nothing";
    EXPECT_TRUE(files::Exists(file));
}

TEST_F(FilesTest, CreateFolderMakesEveryLevel) {
    EXPECT_TRUE(files::CreateFolder(Path("a/b/c")));
    EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
    EXPECT_TRUE(files::CreateFolder(Path("a/b/c"))) << "an existing folder is fine";
    // Doubled and trailing slashes must not produce an empty level or an error.
    EXPECT_TRUE(files::CreateFolder(Path("d//e/")));
    EXPECT_TRUE(fs::is_directory(Path("d/e")));

    WriteFile(Path("file"), "x");
    // A regular file in the way fails both as the last level and as one in the middle.
    EXPECT_FALSE(files::CreateFolder(Path("file")));
    EXPECT_FALSE(files::CreateFolder(Path("file/sub")));
    EXPECT_FALSE(files::CreateFolder(""));
}

// A slash at the very start keeps the root as parent and a name without a slash gives ".", so the
// result can be used as a folder path in both cases. A trailing slash is an ordinary last slash:
// "a/b/" gives "a/b".
TEST(FilesParentFolderTest, SplitsAtTheLastSlash) {
    const struct {
        std::string path, parent;
    } cases[] = {
        {"data/app/filesDataGame.txt", "data/app"},
        {"/data/prefs.json", "/data"},
        {"/prefs.json", "/"},
        {"prefs.json", "."},
        {"a/b/", "a/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(files::ParentFolder(c.path), c.parent) << c.path;
}

TEST_F(FilesTest, ReadGivesNothingForMissingFileOrFolder) {
    EXPECT_EQ(files::Read(Path("missing")), std::nullopt);
    EXPECT_EQ(files::Read(folder), std::nullopt);
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // reader that failed to guard against it would hang the test.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(files::Read(Path("pipe")), std::nullopt) << "a FIFO is no file and must not block";
}

TEST_F(FilesTest, FailedRenameKeepsTheOldEntryAndLeavesNoTemporary) {
    // A folder with content cannot be replaced by a file.
    const std::string target = Path("save");
    fs::create_directories(target);
    WriteFile(Path("save/keep"), "kept");

    std::string error;
    EXPECT_FALSE(files::WriteAtomic(target, "new", &error));
    // The data was written in full and only the last step failed, so the message must name the
    // rename, and the finished temporary has to be cleaned up.
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(Path("save/keep")), "kept");
    EXPECT_FALSE(fs::exists(files::TemporaryPath(target)));
}

TEST_F(FilesTest, BlockedTemporaryKeepsTheOldFile) {
    const std::string target = Path("save");
    WriteFile(target, "old");
    // A folder with content at the temporary path can be neither opened for writing nor unlinked,
    // so the write fails before it touches the target. The error must name the path that was in
    // the way.
    fs::create_directories(files::TemporaryPath(target) + "/child");

    std::string error;
    EXPECT_FALSE(files::WriteAtomic(target, "new", &error));
    EXPECT_NE(error.find(files::TemporaryPath(target)), std::string::npos) << error;
    EXPECT_EQ(ReadFile(target), "old");
}

TEST_F(FilesTest, WriteFailingMidwayKeepsTheOldFile) {
    // A file size limit makes write() fail part way, as a full disk does, even for root.
    const std::string target = Path("save");
    WriteFile(target, "old save");

    std::string error;
    bool written;
    {
        struct rlimit saved;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit limited = saved;
        limited.rlim_cur = 4096;
        // Exceeding the size limit raises SIGXFSZ, which by default ends the process. Ignoring it
        // makes write() return an error that WriteAtomic can handle.
        auto* const previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        // 64 KiB against a limit of 4096 bytes: the start fits and the rest is refused, which
        // leaves a partial temporary to remove. Only the soft limit was lowered, so it can be
        // raised again afterwards.
        written = files::WriteAtomic(target, std::string(64 * 1024, 'x'), &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    // Checked only after limit and handler are restored, as both apply to the whole process and
    // would also affect what the test framework writes.
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(target), "old save");
    EXPECT_FALSE(fs::exists(files::TemporaryPath(target)));
}

TEST_F(FilesTest, ReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const std::string target = Path("save");
    WriteFile(target, "old");
    // Without write permission on the folder no entry can be created or renamed in it, although
    // the old file itself stays readable.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

    std::string error;
    EXPECT_FALSE(files::WriteAtomic(target, "new", &error));
    EXPECT_FALSE(files::WriteTemporary(target, "new", &error));
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_FALSE(fs::exists(files::TemporaryPath(target)));
}

TEST_F(FilesTest, StaleTemporaryIsReplacedNotWrittenThrough) {
    const std::string target = Path("save");
    const std::string temporary = files::TemporaryPath(target);

    // Left by a crash as a link to another file: that file must not change.
    WriteFile(Path("other"), "other");
    fs::create_symlink(Path("other"), temporary);
    ASSERT_TRUE(files::WriteAtomic(target, "one"));
    EXPECT_EQ(ReadFile(Path("other")), "other");
    EXPECT_EQ(ReadFile(target), "one");
    // Had the link itself been renamed into place, the target would now point at the other file.
    EXPECT_FALSE(fs::is_symlink(target));

    // Left read-only.
    WriteFile(temporary, "stale");
    fs::permissions(temporary, fs::perms::owner_read);
    // An ordinary user cannot open the read-only leftover for writing, so it has to be removed
    // first, which needs permission on the folder and not on the file.
    ASSERT_TRUE(files::WriteAtomic(target, "two"));
    EXPECT_EQ(ReadFile(target), "two");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(FilesTest, SplitWriteChangesTheTargetOnlyAtCommitAndKeepsTheWriteTime) {
    const std::string target = Path("save");
    const std::string temporary = files::TemporaryPath(target);
    WriteFile(target, "old");

    std::string error;
    ASSERT_TRUE(files::WriteTemporary(target, "new", &error)) << error;
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(ReadFile(temporary), "new");

    // 2000-01-01T00:00:00.123456789Z, distinct from any time the old file could have.
    SetWriteTime(temporary, 946684800, 123456789);
    // Without exact nanoseconds the tick value below could not match, so such a file system skips
    // the rest.
    if (!KeepsWriteTime(temporary, 946684800, 123456789)) {
        GTEST_SKIP() << "the file system keeps coarser write times";
    }
    const std::optional<int64_t> recorded = files::LastWriteTimeUtcTicks(temporary);
    // The whole seconds give 630822816000000000 ticks; 123456789 ns add 1234567 ticks of 100 ns,
    // and the last 89 ns are dropped.
    EXPECT_EQ(recorded, 630822816001234567);

    ASSERT_TRUE(files::CommitTemporary(target, &error)) << error;
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_FALSE(fs::exists(temporary));
    // A rename keeps the modification time, so a time recorded from the temporary before the
    // commit still identifies the target after it.
    EXPECT_EQ(files::LastWriteTimeUtcTicks(target), recorded);
}

TEST_F(FilesTest, CommitWithoutTemporaryFailsAndKeepsTheOldFile) {
    const std::string target = Path("save");
    WriteFile(target, "old");
    std::string error;
    EXPECT_FALSE(files::CommitTemporary(target, &error));
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(target), "old");
}

TEST_F(FilesTest, WriteAtomicWorksWithAPathWithoutFolder) {
    const fs::path previous = fs::current_path();
    // The working folder belongs to the whole process, so it is changed only around the write and
    // put back before the checks, which use full paths.
    fs::current_path(folder);
    std::string error;
    const bool written = files::WriteAtomic("plain.txt", "plain", &error);
    fs::current_path(previous);
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(ReadFile(Path("plain.txt")), "plain");
}

// A tick is 100 ns and the Unix epoch lies at tick 621355968000000000. Division must round down,
// not towards zero: -1 ns belongs to the tick before the epoch, where truncation would give the
// epoch itself. The INT64_MAX row requires dividing before adding the offset, since the offset in
// nanoseconds would overflow 64 bits; 92233720368547758 ticks plus the offset give the expected
// value.
TEST(FilesUtcTicksTest, UnixNanosConvertAtWorkedInstants) {
    const struct {
        const char* instant;
        int64_t unixNanos;
        int64_t ticks;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0, 621355968000000000},
        {"2000-01-01T00:00:00Z (946684800 s)", 946684800'000000000, 630822816000000000},
        {"2024-02-29T12:34:56Z (day 19782)", 1709210096'000000000, 638448068960000000},
        {"2024-02-29T12:34:56.789012345Z", 1709210096'789012345, 638448068967890123},
        {"1969-12-31T23:59:59Z", -1'000000000, 621355967990000000},
        {"99 ns after the epoch stays in tick 0", 99, 621355968000000000},
        {"100 ns after the epoch is the next tick", 100, 621355968000000001},
        {"1 ns before the epoch is in the tick before", -1, 621355967999999999},
        {"100 ns before the epoch", -100, 621355967999999999},
        {"largest int64 (2262-04-11T23:47:16.854775807Z)", INT64_MAX, 713589688368547758},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::UnixNanosToUtcTicks(c.unixNanos), c.ticks) << c.instant;
}

TEST_F(FilesTest, LastWriteTimeKeepsNanosecondsTruncatedToTicks) {
    const std::string file = Path("timed");
    WriteFile(file, "x");
    const struct {
        int64_t seconds;
        long nanos;
        int64_t ticks;
    } cases[] = {
        {0, 0, 621355968000000000},           {946684800, 123456789, 630822816001234567},
        {1709210096, 99, 638448068960000000}, {1709210096, 999999999, 638448068969999999},
        {-1, 999999999, 621355967999999999},
    };
    // Counts the instants that the file system could store; with none the test reports a skip,
    // because passing would claim something it never checked.
    int checked = 0;
    for (const auto& c : cases) {
        SetWriteTime(file, c.seconds, c.nanos);
        // Some file systems round times or refuse those before 1970.
        if (!KeepsWriteTime(file, c.seconds, c.nanos)) continue;
        EXPECT_EQ(files::LastWriteTimeUtcTicks(file), c.ticks) << c.seconds << "." << c.nanos;
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "the file system keeps no nanosecond write times";
}

TEST_F(FilesTest, LastWriteTimeOfAFreshFileIsNow) {
    EXPECT_EQ(files::LastWriteTimeUtcTicks(Path("missing")), std::nullopt);

    const std::string file = Path("fresh");
    ASSERT_TRUE(files::WriteAtomic(file, "x"));
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const std::optional<int64_t> ticks = files::LastWriteTimeUtcTicks(file);
    ASSERT_TRUE(ticks.has_value());
    // Two seconds of slack cover the time between write and clock reading as well as file systems
    // with coarse times, while a wrong epoch or unit would miss by far more.
    EXPECT_LT(std::llabs(*ticks - files::UnixNanosToUtcTicks(now.count())),
              2 * files::kUtcTicksPerSecond);
}

// What the durable-write hook saw at each call: the target's and the temporary's content.
std::vector<std::pair<std::string, std::string>> hookCalls;
// The hook is a plain function without arguments, so the path it inspects and the calls it records
// have to live outside the fixture.
std::string hookTarget;

void RecordDurableWrite() {
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A missing file reads as "-", which keeps it apart from one that exists but is empty.
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("-");
    };
    hookCalls.emplace_back(read(hookTarget), read(files::TemporaryPath(hookTarget)));
}

TEST_F(FilesTest, DurableWriteHookFollowsEachFlushWithTheDataInPlaceAndNotFailures) {
    hookTarget = Path("save");
    hookCalls.clear();
    // Installed after target and list are set, since the hook reads both. The WriteFile that
    // follows uses a plain stream, bypasses eng::files and so records nothing.
    files::SetDurableWriteHook(&RecordDurableWrite);
    WriteFile(hookTarget, "old");

    // The split write: once with the temporary in place beside the old file, once committed.
    ASSERT_TRUE(files::WriteTemporary(hookTarget, "new"));
    ASSERT_TRUE(files::CommitTemporary(hookTarget));
    // A whole write: once, after the rename.
    ASSERT_TRUE(files::WriteAtomic(hookTarget, "newer"));
    // A failed write stores nothing.
    fs::create_directories(files::TemporaryPath(hookTarget) + "/child");
    EXPECT_FALSE(files::WriteAtomic(hookTarget, "lost"));
    // The hook is global to eng::files, so it is removed before later tests write.
    files::SetDurableWriteHook(nullptr);

    // WriteTemporary sees the old target beside the new temporary; CommitTemporary sees the new
    // target with the temporary gone. WriteAtomic adds one entry, not two, and the failed write
    // adds none, which makes three.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"old", "new"}, {"new", "-"}, {"newer", "-"}};
    EXPECT_EQ(hookCalls, expected);
}

}  // namespace
