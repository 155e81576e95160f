// The runner program as scripts use it: flags, the summary line, screenshots and --progress.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one run left behind. A status of -1 means that the pipe could not be opened or that the
// command did not exit normally, so it cannot be mistaken for an exit code of the runner.
struct Result {
    int status;
    std::string out;
};

// Runs the runner with args; standard error is dropped, standard output kept.
Result RunRunner(const std::string& args) {
    // The shell splits args, so callers put single quotes around each path they pass.
    std::string cmd = std::string("'") + RUNNER_BINARY + "' " + args + " 2>/dev/null";
    Result r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    // Reading goes on to the end of the output before pclose, so a runner that prints more than
    // one buffer is neither blocked nor cut short.
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Gives a path that does not exist yet: leftovers are removed and nothing is created. A test that
// needs the folder beforehand creates it, and the progress test relies on its absence. The process
// id keeps parallel runs apart.
fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("runner-test-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    return d;
}

const std::string kFixtureAssets = std::string(RUNNER_FIXTURES) + "/runner";

TEST(Runner, RunsAFixtureSceneHeadlessAndPrintsOneSummaryLine) {
    fs::path data = TempDir("run");
    Result r = RunRunner("--headless --fast --assets '" + kFixtureAssets + "' --scene Fixture --frames 600 --data-dir '" +
                   data.string() + "'");
    EXPECT_EQ(r.status, 0);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // and the rest of the line is left open. 600 frames giving 10.00 s means a fixed step of 1/60
    // s.
    EXPECT_EQ(r.out.rfind("ran scene \"Fixture\": 600 frames, 10.00 s of game time", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    fs::remove_all(data);
}

TEST(Runner, AHeadlessScreenshotShowsSpritesImagesAndText) {
    fs::path data = TempDir("shot");
    fs::path shot = data / "shot.png";
    fs::create_directories(data);
    Result r = RunRunner("--headless --fast --assets '" + kFixtureAssets +
                   "' --scene Fixture --frames 120 --screenshot '" + shot.string() + "' --data-dir '" +
                   data.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converting to RGBA32 fixes the byte order in memory to red, green, blue, alpha, whatever the
    // PNG held, which the pixel lambda below depends on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, 1280);
    ASSERT_EQ(s->h, 720);
    auto pixel = [&](int x, int y) {  // y from the top, as in the file
        // Rows are stepped by pitch, since a surface may pad its rows beyond four bytes a pixel.
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Camera: orthographic size 5 on 720 pixels, 72 pixels a unit, centred on the origin.
    EXPECT_EQ(pixel(352, 360), (std::array<int, 3>{255, 0, 0})) << "red box at (-4, 0)";
    // World y points up and image y down: x = 640 + 4 * 72 = 928 and y = 360 - 2 * 72 = 216.
    EXPECT_EQ(pixel(928, 216), (std::array<int, 3>{0, 0, 255})) << "blue box at (4, 2)";
    EXPECT_EQ(pixel(60, 660), (std::array<int, 3>{0, 255, 0})) << "green image in the corner";
    EXPECT_EQ(pixel(640, 640), (std::array<int, 3>{26, 26, 26})) << "background";
    // The title's white letters stand in its box at the top.
    int bright = 0;
    // Counts strongly red pixels in a 600 x 80 area. The background's 26 stays far below the
    // threshold of 200, and asking for a total instead of exact pixels leaves room for differences
    // in how glyphs are drawn.
    for (int y = 20; y < 100; ++y)
        for (int x = 340; x < 940; ++x) bright += pixel(x, y)[0] > 200;
    EXPECT_GT(bright, 1000);
    SDL_FreeSurface(s);
    fs::remove_all(data);
}

// Faulty command lines end with status 2, while a scene that cannot be found ends with 1 in the
// next test, so a script can tell the two apart. Covered are an unknown flag, a missing value, a
// negative and a non-numeric one, and flags that are refused in that combination or alone.
TEST(Runner, BadFlagsGetAMessageAndANonZeroExit) {
    for (const char* args : {"--bogus", "--frames", "--frames -3", "--seconds abc", "--level 0 --autoplay",
                             "--level 2", "--fast"}) {
        SCOPED_TRACE(args);
        Result r = RunRunner(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
    }
}

// The flags themselves are valid here, so the failure comes from looking up the scene.
TEST(Runner, AMissingSceneStopsWithAnError) {
    fs::path data = TempDir("missing");
    Result r = RunRunner("--headless --fast --assets '" + kFixtureAssets + "' --scene Nowhere --frames 1 --data-dir '" +
                   data.string() + "'");
    EXPECT_EQ(r.status, 1);
    fs::remove_all(data);
}

TEST(Runner, ProgressPrintsNewProgressAndWritesNothing) {
    fs::path data = TempDir("progress");
    Result r = RunRunner("--progress --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so a change in the starting values or in the order of the
    // lines shows up here. The data folder does not exist, which is why the values are those of a
    // new player.
    EXPECT_EQ(r.out,
              "coin 100\nbulletHeroRed 5\nbulletHeroBlue 5\nbulletHeroGreen 5\nlevel 1 point 0 star 0\n");
    EXPECT_FALSE(fs::exists(data)) << "a look at the progress leaves the disk alone";
}

}  // namespace
