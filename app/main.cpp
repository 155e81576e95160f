// runner: the game's program. Opens a window (or runs headless), starts at the menu or at the
// scene named on the command line, and runs the frame loop until the player quits or a limit
// is reached. Ends with one summary line on standard output; errors go to standard error with a
// non-zero exit.
#include <chrono>
#include <cstdio>
#include <optional>

#include "CommandLine.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlDisplay.h"
#include "engine/render/RenderSystem.h"
#include "game/Register.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"

namespace {

const char* const kMenuScene = "Menu Game";

int Run(const CommandLine& cl, const char* argv0) {
    std::string dataRoot = cl.dataDir.empty() ? eng::Platform::DefaultDataRoot() : cl.dataDir;
    if (cl.progress) {
        // A look at the progress as the game's start-up would load it; nothing is written.
        eng::Platform::Configure(dataRoot, false);
        std::fputs(FormatProgress(GameManager::LoadForDisplay()).c_str(), stdout);
        return 0;
    }
    eng::Platform::Configure(dataRoot);
    eng::Random::Seed(cl.seed ? *cl.seed
                              : static_cast<unsigned long long>(
                                    std::chrono::steady_clock::now().time_since_epoch().count()));

    eng::EngineOptions options;
    options.assetsDir = cl.assetsDir.empty() ? eng::Engine::DefaultAssetsDir(argv0) : cl.assetsDir;
    options.headless = cl.headless;
    eng::Engine engine;
    std::string error;
    if (!engine.Start(options, error)) {
        std::fprintf(stderr, "runner: %s\n", error.c_str());
        return 1;
    }
    RegisterGame(eng::TypeRegistry::Get());
    eng::Runtime& rt = engine.runtime();

    std::string scene = cl.scene.empty() ? kMenuScene : cl.scene;
    if (!rt.LoadScene(scene, &error)) {
        std::fprintf(stderr, "runner: cannot start scene \"%s\":\n%s\n", scene.c_str(),
                     error.c_str());
        return 1;
    }

    eng::SdlDisplay display;
    eng::DisplayOptions displayOptions;
    displayOptions.headless = cl.headless;
    displayOptions.fast = cl.fast;
    if (!display.Open(displayOptions, rt.GetSystem<eng::RenderSystem>(), error)) {
        std::fprintf(stderr, "runner: cannot open the display: %s\n", error.c_str());
        return 1;
    }

    // The built-in player presses the game's buttons between frames, like a finger would.
    std::optional<AutoPlayer> player;
    if (cl.autoplay) player.emplace(cl.level);

    auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    for (;;) {
        if (cl.frames >= 0 && frames >= cl.frames) break;
        if (cl.seconds >= 0 && eng::Time::time + 1e-9 >= cl.seconds) break;
        if (!display.PumpEvents(rt)) break;
        if (player) player->BeforeFrame();
        if (player && player->Done()) break;
        rt.Frame(display.FrameTime());
        if (player) player->AfterFrame();
        display.Present();
        ++frames;
    }
    if (player) player->Stop();
    display.EndRun(rt);
    int status = 0;
    if (!cl.screenshot.empty() && !display.SaveScreenshot(cl.screenshot, error)) {
        std::fprintf(stderr, "runner: cannot write the screenshot: %s\n", error.c_str());
        status = 1;
    }
    display.Close();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (player) {
        // One line per level played instead of the run's line.
        for (const std::string& line : player->Lines()) std::printf("%s\n", line.c_str());
        if (player->Failed()) {
            std::fprintf(stderr, "runner: %s\n", player->Error().c_str());
            status = 1;
        }
        return status;
    }
    std::printf("ran scene \"%s\": %lld frames, %.2f s of game time, %.3f s of wall time\n",
                rt.ActiveScene()->Name().c_str(), frames, eng::Time::time, wall);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = ParseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "runner: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    return Run(*cl, argv[0]);
}
