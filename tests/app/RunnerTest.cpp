// The runner program as scripts use it: flags, the summary line, screenshots, --progress,
// --stats, recording and replaying input, the random player, and a data folder it cannot write.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a finished command left behind. The status is its exit code, or -1 when popen failed or the
// shell did not exit normally, so a check against 0, 1 or 2 fails in those cases as well.
struct Result {
    int status;
    std::string out;
};

// Runs a shell command line; its standard output is kept.
Result Shell(const std::string& cmd) {
    Result r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose waits for the command to end and returns its wait status, not its exit code, hence
    // the macros below. It comes after the read loop has met end of file; closing earlier could
    // break the pipe under a command that still writes.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs the runner with args; standard error is dropped, standard output kept.
Result RunRunner(const std::string& args) {
    // The quotes keep a binary path with spaces in one piece. The args go in bare so that the
    // shell splits them into flags, which is why callers put their own quotes around each path.
    return Shell(std::string("'") + RUNNER_BINARY + "' " + args + " 2>/dev/null");
}

// Gives a path, not a folder: leftovers under that name are deleted and nothing is created, so a
// test that writes there before the runner does must create it. The process id keeps test
// processes running side by side apart, but the same name used twice in one process gives the same
// path and clears it.
fs::path TempDir(const std::string& name) {
    fs::path d =
        fs::temp_directory_path() / ("runner-test-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    return d;
}

const std::string kFixtureAssets = std::string(RUNNER_FIXTURES) + "/runner";

TEST(Runner, RunsAFixtureSceneHeadlessAndPrintsOneSummaryLine) {
    fs::path data = TempDir("run");
    Result r = RunRunner("--headless --fast --assets '" + kFixtureAssets +
                         "' --scene Fixture --frames 600 --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // line is left open. The figures fix the step at 60 frames a second: 600 / 60 = 10.00 s.
    EXPECT_EQ(r.out.rfind("ran scene \"Fixture\": 600 frames, 10.00 s of game time", 0), 0u)
        << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    fs::remove_all(data);
}

TEST(Runner, AHeadlessScreenshotShowsSpritesImagesAndText) {
    fs::path data = TempDir("shot");
    fs::path shot = data / "shot.png";
    // The screenshot goes into the data folder, which TempDir has only named.
    fs::create_directories(data);
    Result r = RunRunner("--headless --fast --assets '" + kFixtureAssets +
                         "' --scene Fixture --frames 120 --screenshot '" + shot.string() +
                         "' --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, whatever
    // format the loader chose. The pixel reader below counts on that and on four bytes a pixel.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, 1280);
    ASSERT_EQ(s->h, 720);
    auto pixel = [&](int x, int y) {  // y from the top, as in the file
        // The pitch is the length of a row in bytes and may include padding, so rows are stepped
        // by it and not by width times four.
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Camera: orthographic size 5 on 720 pixels, 72 pixels a unit, centred on the origin.
    EXPECT_EQ(pixel(352, 360), (std::array<int, 3>{255, 0, 0})) << "red box at (-4, 0)";
    // Worked through: x = 640 + 4 * 72 = 928, and y = 360 - 2 * 72 = 216, with a minus because the
    // file's rows count downwards while the scene's y goes up.
    EXPECT_EQ(pixel(928, 216), (std::array<int, 3>{0, 0, 255})) << "blue box at (4, 2)";
    EXPECT_EQ(pixel(60, 660), (std::array<int, 3>{0, 255, 0})) << "green image in the corner";
    EXPECT_EQ(pixel(640, 640), (std::array<int, 3>{26, 26, 26})) << "background";
    // The title's white letters stand in its box at the top.
    int bright = 0;
    // Counts the pixels of a 600 by 80 area whose red is over 200. The background has 26 there, so
    // only drawn text can raise the count, and a loose minimum leaves room for differences in how
    // letters are rendered.
    for (int y = 20; y < 100; ++y)
        for (int x = 340; x < 940; ++x) bright += pixel(x, y)[0] > 200;
    EXPECT_GT(bright, 1000);
    SDL_FreeSurface(s);
    fs::remove_all(data);
}

TEST(Runner, BadFlagsGetAMessageAndANonZeroExit) {
    // Some of these are malformed (an unknown flag, a missing value, a negative or non-numeric
    // one); others, such as --fast, are accepted elsewhere in these tests together with further
    // flags but refused on their own.
    for (const char* args : {"--bogus", "--frames", "--frames -3", "--seconds abc",
                             "--level 0 --autoplay", "--level 2", "--fast"}) {
        SCOPED_TRACE(args);
        Result r = RunRunner(args);
        // Status 2 stands for a refused command line. A run that gets past its flags and then
        // fails, as with a missing scene, ends with 1, so the two must not be swapped.
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(Runner, AMissingSceneStopsWithAnError) {
    fs::path data = TempDir("missing");
    Result r = RunRunner("--headless --fast --assets '" + kFixtureAssets +
                         "' --scene Nowhere --frames 1 --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.status, 1);
    fs::remove_all(data);
}

TEST(Runner, ProgressPrintsNewProgressAndWritesNothing) {
    fs::path data = TempDir("progress");
    Result r = RunRunner("--progress --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.out,
        "coin 100\nbulletHeroRed 5\nbulletHeroBlue 5\nbulletHeroGreen 5\nlevel 1 point 0 star 0\n");
    // TempDir left nothing at this path, so a folder found here could only come from the runner.
    // That is also why there is nothing to remove afterwards.
    EXPECT_FALSE(fs::exists(data)) << "a look at the progress leaves the disk alone";
}

}  // namespace

namespace {

struct FullResult {
    int status;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty file, so callers have
// to check the content. Binary mode keeps the bytes exact for comparisons.
std::string Slurp(const fs::path& p) {
    std::string text;
    if (FILE* f = std::fopen(p.string().c_str(), "rb")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) text.append(buf.data(), n);
        std::fclose(f);
    }
    return text;
}

// Runs the runner with args, keeping standard output and standard error apart.
FullResult RunRunnerFull(const std::string& args) {
    // Numbers the calls within this process, and the process id tells processes apart, so no two
    // calls share an error file.
    static int count = 0;
    fs::path err = fs::temp_directory_path() /
                   ("runner-test-err-" + std::to_string(getpid()) + "-" + std::to_string(++count));
    // Standard error goes to a file because Shell reads one pipe only. Shell returns after the
    // command has ended, so the file is complete when it is read on the next line.
    Result r = Shell(std::string("'") + RUNNER_BINARY + "' " + args + " 2>'" + err.string() + "'");
    FullResult full{r.status, r.out, Slurp(err)};
    fs::remove(err);
    return full;
}

// Runs the runner with args after the shell commands in limits (in a subshell of its own);
// both output streams come back together, through a pipe, which no file limit touches.
Result RunRunnerLimited(const std::string& args, const std::string& limits) {
    // The limits stand directly before exec, so a non-empty text must end with a semicolon. exec
    // turns the subshell into the runner, which thereby inherits the limits and ignored signals
    // set just before.
    return Shell("(" + limits + " exec '" + RUNNER_BINARY + "' " + args + ") 2>&1");
}

// Splits at newlines and drops the newlines themselves. Empty lines are kept, but text after the
// last newline is not: "a\nb" gives just "a".
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The stats line on standard error, or empty.
std::string StatsLine(const std::string& err) {
    for (const std::string& line : LinesOf(err))
        if (line.rfind("stats: ", 0) == 0) return line;
    return "";
}

}  // namespace

TEST(Runner, StatsPrintOneLineOfRunFiguresOnStandardError) {
    fs::path data = TempDir("stats");
    FullResult r =
        RunRunnerFull("--headless --fast --assets '" + kFixtureAssets +
                      "' --scene Fixture --frames 90 --stats --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("ran scene \"Fixture\": 90 frames, 1.50 s of game time", 0), 0u) << r.out;
    const std::string line = StatsLine(r.err);
    ASSERT_FALSE(line.empty()) << r.err;
    EXPECT_EQ(line.rfind("stats: game 1.50 s, wall ", 0), 0u) << line;
    // Wall time, memory and loading time differ from run to run, so only the fixed words around
    // them are checked.
    EXPECT_NE(line.find(", 90 frames, peak memory "), std::string::npos) << line;
    EXPECT_NE(line.find(" MB, start-up "), std::string::npos) << line;
    EXPECT_NE(line.find(", load \"Fixture\" "), std::string::npos) << line;
    // Without the flag there is no such line.
    r = RunRunnerFull("--headless --fast --assets '" + kFixtureAssets +
                      "' --scene Fixture --frames 5 --data-dir '" + data.string() + "'");
    EXPECT_TRUE(StatsLine(r.err).empty()) << r.err;
    fs::remove_all(data);
}

TEST(Runner, AReplayOfARecordedAutoplayRunReachesTheSameEnd) {
    // Each run below gets its own subfolder (a, b, c, d), so progress saved by one cannot change
    // what the next one starts from.
    fs::path dir = TempDir("replay");
    fs::create_directories(dir);
    const std::string file = (dir / "run.txt").string();
    FullResult recorded =
        RunRunnerFull("--headless --fast --autoplay --level 1 --seed 11 --record '" + file +
                      "' --data-dir '" + (dir / "a").string() + "'");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_EQ(recorded.out.rfind("level \"Level 1\": ", 0), 0u) << recorded.out;
    const std::string recording = Slurp(file);
    EXPECT_EQ(recording.rfind("runner input 1\nseed 11\n", 0), 0u);
    EXPECT_NE(recording.find(" pointer down "), std::string::npos) << "the player's touches";

    // Fed back on fresh progress, without the player: the same level lines.
    FullResult replayed =
        RunRunnerFull("--replay '" + file + "' --fast --data-dir '" + (dir / "b").string() + "'");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);

    // The same recording without its touches leaves the menu untouched: it is the input that
    // made the run, not anything the replay does by itself.
    std::string untouched;
    // Only the pointer lines go. The heading, the seed and the closing frame count stay, since a
    // recording without them would be refused instead of played.
    for (const std::string& line : LinesOf(recording))
        if (line.find(" pointer ") == std::string::npos) untouched += line + "\n";
    const std::string bare = (dir / "bare.txt").string();
    if (FILE* f = std::fopen(bare.c_str(), "w")) {
        std::fputs(untouched.c_str(), f);
        std::fclose(f);
    }
    FullResult idle =
        RunRunnerFull("--replay '" + bare + "' --fast --data-dir '" + (dir / "c").string() + "'");
    EXPECT_EQ(idle.status, 0) << idle.err;
    EXPECT_EQ(idle.out.rfind("ran scene \"Menu Game\": ", 0), 0u) << idle.out;

    // A replay holds its seed; another one is refused.
    FullResult wrongSeed = RunRunnerFull("--replay '" + file + "' --fast --seed 12 --data-dir '" +
                                         (dir / "d").string() + "'");
    // The seed clashes with what the file says, so this ends with 1 like an unreadable recording,
    // not with 2 like flags that exclude each other.
    EXPECT_EQ(wrongSeed.status, 1);
    fs::remove_all(dir);
}

TEST(Runner, RandomInputRepeatsWithItsSeedAndUnderReplay) {
    fs::path dir = TempDir("random");
    fs::create_directories(dir);
    const std::string file = (dir / "random.txt").string();
    // Everything but the wall time at the end of the run's line.
    auto played = [](const std::string& out) {
        // Cuts at the last " s of game time", which leaves the frame count and game time in and
        // the rest out. Without that text rfind gives npos, and substr then keeps the whole
        // output.
        return out.substr(0, out.rfind(" s of game time"));
    };
    FullResult first =
        RunRunnerFull("--headless --fast --random-input --seed 5 --frames 4000 --record '" + file +
                      "' --data-dir '" + (dir / "a").string() + "'");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("ran scene "), std::string::npos) << first.out;
    const std::string recording = Slurp(file);
    // Both kinds of input must occur in the recording, or the replay below would prove nothing
    // about the missing kind.
    EXPECT_NE(recording.find(" pointer down "), std::string::npos);
    EXPECT_NE(recording.find(" key press "), std::string::npos);

    FullResult again =
        RunRunnerFull("--headless --fast --random-input --seed 5 --frames 4000 --data-dir '" +
                      (dir / "b").string() + "'");
    EXPECT_EQ(played(again.out), played(first.out));
    FullResult replayed =
        RunRunnerFull("--replay '" + file + "' --fast --data-dir '" + (dir / "c").string() + "'");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    // A replay tells its levels in the built-in player's words; the random run adds its line.
    std::vector<std::string> firstLines = LinesOf(first.out), replayLines = LinesOf(replayed.out);
    // The closing "ran scene" line is taken off so that only level lines remain to compare.
    if (!firstLines.empty() && firstLines.back().rfind("ran scene ", 0) == 0) firstLines.pop_back();
    // With no level line left, the random run reached no level and the replay prints a scene line
    // too, so those are compared without the wall time. Otherwise the level lines must match one
    // for one.
    if (firstLines.empty())
        EXPECT_EQ(played(replayed.out), played(first.out));
    else
        EXPECT_EQ(replayLines, firstLines);
    fs::remove_all(dir);
}

TEST(Runner, BrokenRecordingsAreRefusedWithTheLine) {
    fs::path dir = TempDir("badrec");
    fs::create_directories(dir);
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"some other file\n", "line 1: not a runner input recording"},
        {"runner input 1\nseed 3\nframe 4 pointer down 1 2 0\n", "no frame count"},
        {"runner input 1\nseed 3\nframe 4 pointer sideways 1 2 0\nframes 9\n",
         "line 3: cannot read"},
        {"runner input 1\nseed 3\nframe 4 key press Tab\nframes 9\n", "line 3: cannot read"},
        {"runner input 1\nseed 3\nframe 5 key press J\nframe 4 key release J\nframes 9\n",
         "line 4: frames out of order"},
        {"runner input 1\nframes 9\n", "no seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path file = dir / "rec.txt";
        // Mode "w" empties the file first, so the cases can share one path without remains of a
        // longer text.
        if (FILE* f = std::fopen(file.string().c_str(), "w")) {
            std::fputs(c.text, f);
            std::fclose(f);
        }
        FullResult r = RunRunnerFull("--replay '" + file.string() + "' --fast --data-dir '" +
                                     (dir / "data").string() + "'");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    for (const char* args :
         {"--replay", "--record", "--replay x --autoplay", "--replay x --record y",
          "--autoplay --random-input", "--replay x --random-input"}) {
        SCOPED_TRACE(args);
        // The test makes no file called x; status 2 instead of 1 shows that the flags themselves
        // were refused.
        EXPECT_EQ(RunRunnerFull(args).status, 2);
    }
    fs::remove_all(dir);
}

TEST(Runner, AReadOnlyOrFullDataFolderIsReportedAndTheGamePlaysOn) {
    struct Case {
        const char* what;
        std::string dataDir, limits, message;
    };
    fs::path full = TempDir("full");
    // In the second case, exceeding the size limit would by default end the runner with a signal.
    // An ignored signal stays ignored across exec, so the write returns an error that the game can
    // report.
    const Case cases[] = {
        // The kernel refuses new files in /proc even to the superuser.
        {"read-only", "/proc/self/runner-data", "", "cannot create the data folder"},
        // Every write to a file fails as on a full device (the limit's signal ignored).
        {"full", full.string(), "ulimit -f 0; trap '' XFSZ;", "cannot save the progress to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = RunRunnerLimited(
            "--headless --fast --autoplay --level 1 --seed 2 --data-dir '" + c.dataDir + "'",
            c.limits);
        // A save that fails is reported but does not fail the run: the level is still played to
        // its end and the exit status is 0.
        EXPECT_EQ(r.status, 0) << r.out;
        // Level 1 finished unlocks level 2, which the game tries to save.
        EXPECT_NE(r.out.find("level \"Level 1\": finished"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("kept in memory"), std::string::npos) << r.out;
    }
    fs::remove_all(full);
}

namespace {

// A save of a finished level 1 (level 2 open) in a new data folder; its progress as shown.
std::string PlayLevelOne(const fs::path& data) {
    // The checks here are EXPECT, not ASSERT, because a gtest ASSERT returns without a value and
    // so cannot stand in a function returning a string.
    Result played = RunRunner("--headless --fast --autoplay --level 1 --seed 2 --data-dir '" +
                              data.string() + "'");
    EXPECT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find("level \"Level 1\": finished"), std::string::npos) << played.out;
    // A second process shows the progress, so it comes from what was written to disk and not from
    // the memory of the run that earned it.
    FullResult shown = RunRunnerFull("--progress --data-dir '" + data.string() + "'");
    EXPECT_NE(shown.out.find("level 2 point 0 star 0"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.err, "");
    return shown.out;
}

// True once some process holds the data folder's lock; false after the limit.
bool WaitUntilLocked(const fs::path& data, pid_t holder) {
    const std::string lock = (data / "runner.lock").string();
    // At most 6000 rounds with a pause of 10 ms, about a minute in all.
    for (int i = 0; i < 6000; ++i) {
        int status;
        // WNOHANG makes this a mere look. If the holder has ended, this call also reaps it, so
        // after a false from here the caller must not wait for it again.
        if (::waitpid(holder, &status, WNOHANG) == holder) return false;  // ended already
        // Opened without O_CREAT: the lock file must come from the game, and until it exists the
        // open fails and the loop goes on.
        const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            // A non-blocking try that fails with EWOULDBLOCK means another open of the file has
            // the lock. errno is read here, before close can change it.
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);
            if (held) return true;
        }
        ::usleep(10000);
    }
    return false;
}

}  // namespace

TEST(Runner, ASecondGameOnTheSameDataFolderIsRefusedAndTheFirstOnesSaveStays) {
    fs::path data = TempDir("twice");
    const std::string before = PlayLevelOne(data);

    // The first copy plays on at the menu for five seconds of paced frames.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    // The child sends its output to /dev/null to keep it out of the test's own. If execl returns
    // at all it has failed, and _exit then ends the child without running the test program's exit
    // handlers or flushing its copied buffers.
    if (first == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        const std::string dir = data.string();
        ::execl(RUNNER_BINARY, RUNNER_BINARY, "--headless", "--frames", "300", "--data-dir",
                dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The second copy may start only once the first holds the lock; otherwise it could win the
    // folder and the roles would be reversed.
    ASSERT_TRUE(WaitUntilLocked(data, first));

    FullResult second = RunRunnerFull(
        "--headless --fast --autoplay --level 1 --seed 3 --data-dir '" + data.string() + "'");
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out, "") << "the second copy plays nothing";
    EXPECT_NE(second.err.find("runner: the data folder '" + data.string() +
                              "' is in use by another copy of the game"),
              std::string::npos)
        << second.err;

    int status = 0;
    // The progress is read only after the first copy has ended, so anything it saves on the way
    // out is included in the comparison.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    FullResult after = RunRunnerFull("--progress --data-dir '" + data.string() + "'");
    EXPECT_EQ(after.out, before);
    EXPECT_EQ(after.err, "") << "nothing was found changed or discarded";
    // Once the first copy has ended, the folder is free again.
    EXPECT_EQ(RunRunner("--headless --fast --frames 2 --data-dir '" + data.string() + "'").status,
              0);
    fs::remove_all(data);
}

TEST(Runner, ATamperedSaveIsReportedByProgressAndMovedAsideByAStart) {
    fs::path data = TempDir("tampered");
    PlayLevelOne(data);
    const fs::path save = data / "RunnerDataGame.txt";
    std::string tampered = Slurp(save);
    // Puts a 9 directly behind the tag, in front of what followed it. If the tag were not found,
    // replace would throw and the test would fail.
    tampered.replace(tampered.find("<coin>"), 6, "<coin>9");
    {
        FILE* f = std::fopen(save.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(tampered.data(), 1, tampered.size(), f);
        std::fclose(f);
    }

    // A look says what a start would do, and does nothing.
    FullResult look = RunRunnerFull("--progress --data-dir '" + data.string() + "'");
    EXPECT_EQ(look.status, 0);
    // These are the figures of new progress, the same as for a folder that does not exist: the
    // altered save counts for nothing, not even its open level 2.
    EXPECT_EQ(look.out,
              "coin 100\nbulletHeroRed 5\nbulletHeroBlue 5\nbulletHeroGreen 5\n"
              "level 1 point 0 star 0\n");
    // The expected text stops at ".rejected-" because the rest of the name is not known
    // beforehand; the start below is checked against the full name found on disk.
    EXPECT_NE(look.err.find("the save '" + save.string() +
                            "' was changed outside the game (its write time is not the one "
                            "recorded); a start of the game moves it aside to '" +
                            save.string() + ".rejected-"),
              std::string::npos)
        << look.err;
    EXPECT_EQ(Slurp(save), tampered);

    // A start moves it aside, says where, and begins new progress.
    FullResult start =
        RunRunnerFull("--headless --fast --frames 2 --data-dir '" + data.string() + "'");
    EXPECT_EQ(start.status, 0) << start.err;
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("RunnerDataGame.txt.rejected-", 0) == 0)
            copies.push_back(entry.path());
    // An ASSERT, since the lines below use copies[0], which an empty list does not have.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Slurp(copies[0]), tampered);
    EXPECT_NE(start.err.find("the save '" + save.string() +
                             "' was changed outside the game (its write time is not the one "
                             "recorded); moved it aside to '" +
                             copies[0].string() + "'"),
              std::string::npos)
        << start.err;
    fs::remove_all(data);
}
