// The soak's random player and the level watcher that writes down what it plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/platform/AdsSystem.h"
#include "engine/platform/Platform.h"
#include "game/Register.h"
#include "game/level/GameLevelManager.h"
#include "players/AutoPlayer.h"
#include "players/LevelWatcher.h"
#include "players/RandomPlayer.h"

namespace {

namespace fs = std::filesystem;
// A fixed step makes frame counts stand for game time, whatever the speed of the machine: 120
// frames are 2 s.
constexpr float kFrame = 1.0f / 60;

/// A game started headless in a scene, on a data folder of its own, as a seeded run has it.
class Game {
public:
    explicit Game(const std::string& scene) {
        std::random_device seed;
        // The process id and a random number keep the folders apart, both between test processes
        // running at once and between the games one test starts in turn.
        root = (fs::temp_directory_path() /
                ("game_soak_test_" + std::to_string(::getpid()) + "_" + std::to_string(seed())))
                   .string();
        fs::create_directories(root);
        // The folder, the random seed and the play flag are static state that outlives a Game.
        // Each start sets them again before the engine exists, so a second game in the same
        // process begins like the first.
        eng::Platform::Configure(root);
        eng::Random::Seed(4);
        GameLevelManager::isPlayGame = false;
        engine = std::make_unique<eng::Engine>();
        eng::EngineOptions options;
        options.assetsDir = RUNNER_SOURCE_ASSETS;
        options.headless = true;
        // A failed start leaves started false and the reason in error, and skips the rest. Callers
        // must check started before they run a frame.
        started = engine->Start(options, error);
        if (!started) return;
        // The game's types have to be registered before LoadScene, which builds the scene's
        // objects from them.
        RegisterGame(eng::TypeRegistry::Get());
        Ads().SetDelays(0, 0);
        started = engine->runtime().LoadScene(scene, &error);
    }
    ~Game() {
        // The engine goes first, while its data folder still exists. The error code keeps a failed
        // removal from throwing out of the destructor.
        engine.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    eng::AdsSimulator& Ads() { return engine->runtime().GetSystem<eng::AdsSystem>()->Simulator(); }
    void Frame() {
        engine->runtime().Frame(kFrame);
        // Waiting here keeps ad work from landing in a different frame from one run to the next,
        // which would upset the comparison of seeds.
        Ads().WaitIdle();
    }

    std::unique_ptr<eng::Engine> engine;
    std::string root, error;
    bool started = false;
};

/// Every input the random player gives in frames frames from the menu, one line each.
std::vector<std::string> TouchesOf(uint64_t seed, int frames, RandomPlayer* out = nullptr) {
    Game game("Menu Game");
    EXPECT_TRUE(game.started) << game.error;
    if (!game.started) return {};
    std::vector<std::string> feeds;
    eng::Input::SetRecorder([&](const eng::InputFeed& f) {
        char line[96];
        std::snprintf(line, sizeof line, "%d %d %d %.3f %.3f %d", static_cast<int>(f.kind),
                      static_cast<int>(f.key), static_cast<int>(f.phase), f.screen.x, f.screen.y,
                      f.id);
        feeds.push_back(line);
    });
    RandomPlayer player(seed);
    for (int i = 0; i < frames; ++i) {
        player.BeforeFrame();
        game.Frame();
        player.AfterFrame();
    }
    player.Stop();
    // The recorder holds a reference to the local feeds, so it must be cleared before returning.
    // Clearing it after Stop means any input given while stopping is still recorded.
    eng::Input::SetRecorder(nullptr);
    if (out) *out = player;
    return feeds;
}

TEST(RandomPlayerTest, PressesWhatIsOnScreenAndRepeatsWithItsSeed) {
    eng::Log::SetEcho(false);
    RandomPlayer played(0);
    const std::vector<std::string> first = TouchesOf(21, 2400, &played);
    // Touches on buttons, keys and touches beside them, in 40 s of the menu and what follows.
    EXPECT_GT(played.GetFinger().Taps(), 10);
    EXPECT_GT(played.KeyPresses(), 0);
    EXPECT_GT(played.Actions(), played.GetFinger().Taps());
    EXPECT_EQ(TouchesOf(21, 2400), first) << "the same seed, the same presses";
    // Game seeds the engine with 4 every time, so only the player's own seed differs here.
    EXPECT_NE(TouchesOf(22, 2400), first) << "another seed, other presses";
    eng::Log::SetEcho(true);
}

TEST(RandomPlayerTest, TheWatcherTellsALevelAsTheBuiltInPlayerDoes) {
    eng::Log::SetEcho(false);
    Game game("Test Level");
    ASSERT_TRUE(game.started) << game.error;
    AutoPlayer player;
    LevelWatcher watcher;
    // The cap is 18000 frames, 300 s of game time, so a level that never ends fails the check
    // below instead of hanging.
    for (int i = 0; i < 60 * 300 && !player.Done(); ++i) {
        watcher.BeforeFrame();
        player.BeforeFrame();
        // BeforeFrame may itself finish the player, and then no further frame is run.
        if (player.Done()) break;
        game.Frame();
        player.AfterFrame();
        watcher.AfterFrame();
    }
    player.Stop();
    watcher.Stop();
    ASSERT_TRUE(player.Done()) << "the level gave no result";
    // Asking for exactly one line first keeps two empty lists from passing as equal.
    ASSERT_EQ(player.Lines().size(), 1u);
    EXPECT_EQ(watcher.Lines(), player.Lines());
    EXPECT_EQ(watcher.LevelsBegun(), 1);
    eng::Log::SetEcho(true);
}

TEST(RandomPlayerTest, ALevelLeftBeforeItsResultIsWrittenDownAsStopped) {
    eng::Log::SetEcho(false);
    Game game("Test Level");
    ASSERT_TRUE(game.started) << game.error;
    LevelWatcher watcher;
    for (int i = 0; i < 120; ++i) {
        watcher.BeforeFrame();
        game.Frame();
        watcher.AfterFrame();
    }
    // The watcher is not told of the reload. It must close the first level by itself, and Stop
    // closes the second, which makes two results.
    ASSERT_TRUE(game.engine->runtime().LoadScene("Test Level"));  // started over
    for (int i = 0; i < 10; ++i) {
        watcher.BeforeFrame();
        game.Frame();
        watcher.AfterFrame();
    }
    watcher.Stop();
    ASSERT_EQ(watcher.Results().size(), 2u);
    EXPECT_EQ(watcher.LevelsBegun(), 2);
    for (const LevelResult& r : watcher.Results()) {
        EXPECT_EQ(r.level, "Test Level");
        EXPECT_EQ(r.outcome, LevelResult::Outcome::Stopped);
        EXPECT_EQ(r.stars, 0);
        EXPECT_GT(r.lives, 0) << "the lives as the level last showed them";
    }
    eng::Log::SetEcho(true);
}

}  // namespace
