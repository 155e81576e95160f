// The built-in player on the shipped test level, in the test fixture with every hero and in the
// runner as scripts call it.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>

#include "players/AutoPlayTestSupport.h"

namespace autoplaytest {
namespace {

// Each hero is its own test with its own SetUp, so no run inherits state from the one before.
class TestLevelWith : public AutoPlayTest, public ::testing::WithParamInterface<CharacterHero> {};

TEST_P(TestLevelWith, TheLevelIsFinishedWithAtLeastOneStar) {
    std::string error;
    ASSERT_TRUE(rt().LoadScene("Test Level", &error)) << error;
    // The hero is set only for the start. StartAs runs one frame first because PlayerManager does
    // not exist until then.
    StartAs(GetParam());
    // At most 120 s of game time, 7200 frames of 1/60 s. Play also returns when that runs out, so
    // Done() has to be asserted next.
    Play(120);
    ASSERT_TRUE(player.Done());
    EXPECT_FALSE(player.Failed()) << player.Error();
    ASSERT_EQ(player.Results().size(), 1u);
    const LevelResult& r = player.Results()[0];
    EXPECT_EQ(r.level, "Test Level");
    EXPECT_EQ(r.outcome, LevelResult::Outcome::Finished);
    EXPECT_GE(r.stars, 1);
    EXPECT_EQ(r.lives, 3);
}

INSTANTIATE_TEST_SUITE_P(Heroes, TestLevelWith,
                         ::testing::Values(CharacterHero::HeroRed, CharacterHero::HeroBlue,
                                           CharacterHero::HeroGreen));

// A status of -1 means that no exit code was obtained: popen failed or the command did not exit
// normally.
struct Result {
    int status = -1;
    std::string out, err;
};

// Runs the runner; standard output and standard error are kept apart.
Result RunRunner(const std::string& args, const fs::path& dir) {
    // The shell opens stderr.txt before it starts the runner, so the directory has to exist by
    // then.
    fs::create_directories(dir);
    const fs::path err = dir / "stderr.txt";
    // Paths are quoted here, but args goes in as it is: callers quote names with spaces
    // themselves.
    std::string cmd = std::string("'") + RUNNER_BINARY + "' " + args + " --data-dir '" +
                      (dir / "data").string() + "' 2>'" + err.string() + "'";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose returns a wait status, not an exit code, so it has to be unpacked. It also waits for
    // the command to end, so stderr.txt is complete when it is read below.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(err);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

class AutoPlayRunner : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The process id keeps parallel test processes apart, the random number the tests within
        // one process.
        dir = fs::temp_directory_path() /
              ("runner-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed cleanup fails no test. It
        // removes symbolic links without following them, which leaves the shipped assets alone.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
};

TEST_F(AutoPlayRunner, FinishesTheTestLevelAndSaysSoInOneLine) {
    Result r = RunRunner("--headless --autoplay --scene 'Test Level' --fast --seed 1", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // regex_match has to cover the whole output, so a second line or any stray text fails the
    // test.
    const std::regex line(
        "level \"Test Level\": finished, [123] stars?, [0-9]+ points?, [0-3] (life|lives) left\n");
    EXPECT_TRUE(std::regex_match(r.out, line)) << r.out;
}

TEST_F(AutoPlayRunner, ALevelNumberNeedsTheMenu) {
    Result r = RunRunner("--headless --autoplay --level 2 --scene 'Test Level' --fast", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("--level 2 plays through the menu"), std::string::npos) << r.err;
}

TEST_F(AutoPlayRunner, ARunCutShortEndsTheLevelAsStopped) {
    // Five seconds end the run before the finish. That still counts as success, hence status 0.
    Result r = RunRunner("--headless --autoplay --scene 'Test Level' --fast --seconds 5", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "level \"Test Level\": stopped, 0 stars, 0 points, 3 lives left\n");
}

// From the menu: through the start button and the carousel into the level.
TEST_F(AutoPlayRunner, PlaysALevelChosenInTheMenu) {
    Result r = RunRunner("--headless --autoplay --level 1 --fast --seed 2", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex("level \"Level 1\": finished, [123] stars?, [0-9]+ points?, [0-3] "
                          "(life|lives) left\n")))
        << r.out;
}

TEST_F(AutoPlayRunner, ALockedLevelIsAnError) {
    Result r = RunRunner("--headless --autoplay --level 2 --fast", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("level 2 (\"Level 2\") is locked"), std::string::npos) << r.err;
    // This run uses the same data directory, and its stderr.txt replaces the first one.
    r = RunRunner("--headless --autoplay --level 40 --fast", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("there is no level 40"), std::string::npos) << r.err;
}

// The shipped assets with the second level made deadly: a wall of kill zones every few units,
// too high to fly over.
fs::path AssetsWithADeadlySecondLevel(const fs::path& dir) {
    const fs::path src = RUNNER_SOURCE_ASSETS;
    const fs::path assets = dir / "assets";
    // scenes is a real directory, not a link, so that one file in it can differ from the shipped
    // ones.
    fs::create_directories(assets / "scenes");
    for (const auto& e : fs::directory_iterator(src))
        if (e.path().filename() != "scenes")
            fs::create_symlink(e.path(), assets / e.path().filename());
    // Level 2.json must not be linked: the write below would follow the link and overwrite the
    // shipped level.
    for (const auto& e : fs::directory_iterator(src / "scenes"))
        if (e.path().filename() != "Level 2.json")
            fs::create_symlink(e.path(), assets / "scenes" / e.path().filename());
    std::ifstream in(src / "scenes" / "Level 2.json");
    Json level = Json::parse(in);
    // Walls stand at x 8, 14, 20 and so on up to 296. Each is 1 wide and 40 high around y 0, so it
    // spans y -20 to 20.
    for (int x = 8; x < 300; x += 6)
        level["objects"].push_back(
            {{"name", "Death " + std::to_string(x)},
             {"position", {x, 0}},
             {"components",
              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 40}}},
               {{"type", "TrapPlayerDied"}}}}});
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // runner reads it.
    std::ofstream(assets / "scenes" / "Level 2.json") << level.dump(1);
    return assets;
}

TEST_F(AutoPlayRunner, GoesOnToTheNextLevelAndRetriesALostOneTwice) {
    const fs::path assets = AssetsWithADeadlySecondLevel(dir);
    Result r =
        RunRunner("--headless --autoplay --fast --seed 3 --assets '" + assets.string() + "'", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // Three game-over lines are the first try and two retries. Points may be above 0, as some can
    // be scored before the hero dies.
    const std::regex lines(
        "level \"Level 1\": finished, [123] stars?, [0-9]+ points?, [0-3] (life|lives) left\n"
        "(level \"Level 2\": game over, 0 stars, [0-9]+ points?, 0 lives left\n){3}");
    EXPECT_TRUE(std::regex_match(r.out, lines)) << r.out;
}
}  // namespace
}  // namespace autoplaytest
