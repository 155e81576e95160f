// runner: the game's program. Opens a window (or runs headless), starts at the menu or at the
// scene named on the command line, and runs the frame loop until the player quits or a limit
// is reached. Ends with one summary line on standard output; errors go to standard error with a
// non-zero exit.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "CommandLine.h"
#include "InputRecording.h"
#include "RunStats.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/platform/AdsSystem.h"
#include "engine/platform/DataLock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlDisplay.h"
#include "engine/platform/WebPage.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/Register.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "players/AutoPlayer.h"
#include "players/LevelWatcher.h"
#include "players/RandomPlayer.h"

namespace {

const char* const kMenuScene = "Menu Game";

std::optional<InputRecording> ReadRecording(const std::string& path, std::string& error) {
    const std::optional<std::string> text = eng::files::Read(path);
    if (!text) {
        error = "cannot read the recording '" + path + "'";
        return std::nullopt;
    }
    std::string why;
    std::optional<InputRecording> recording = InputRecording::FromText(*text, why);
    if (!recording) error = "'" + path + "' " + why;
    return recording;
}

// Where the frame draws the main camera against where the game has it: at any display rate
// the drawn x moves every frame while the game's moves only on physics steps.
void TraceCamera(FILE* out, eng::Runtime& rt, long long frame) {
    eng::Camera* camera = eng::Camera::Main();
    auto* render = rt.GetSystem<eng::RenderSystem>();
    if (!camera || !render) return;
    std::fprintf(out, "%lld %.5f %.5f %d\n", frame, render->DrawnCameraPosition().x,
                 camera->GetObject()->Position().x, rt.StepsLastFrame());
}

int Run(const CommandLine& cl, const char* argv0, RunStats& stats) {
    std::string dataRoot = cl.dataDir.empty() ? eng::Platform::DefaultDataRoot() : cl.dataDir;
    if (cl.progress) {
        // A look at the progress as the game's start-up would load it; nothing is written.
        eng::Platform::Configure(dataRoot, false);
        std::fputs(FormatProgress(GameManager::LoadForDisplay()).c_str(), stdout);
        return 0;
    }
    std::string error;
    std::optional<InputReplay> replay;
    if (!cl.replayFile.empty()) {
        std::optional<InputRecording> recording = ReadRecording(cl.replayFile, error);
        if (!recording) {
            std::fprintf(stderr, "runner: %s\n", error.c_str());
            return 1;
        }
        if (cl.seed && *cl.seed != recording->seed) {
            std::fprintf(stderr, "runner: the recording was made with --seed %llu\n",
                         recording->seed);
            return 1;
        }
        replay.emplace(std::move(*recording));
    }

    eng::Platform::Configure(dataRoot);
    // One game per data folder: a second copy would write the save behind this one's back.
    eng::DataLock lock;
    if (const auto held = lock.Acquire(eng::Platform::DataRoot(), error);
        held == eng::DataLock::Outcome::InUse) {
        std::fprintf(stderr, "runner: %s; only one game can run on a data folder at a time\n",
                     error.c_str());
        return 1;
    } else if (held == eng::DataLock::Outcome::Unusable) {
        eng::Log::Warning(error + "; playing on without the lock");
    }
    const unsigned long long seed =
        replay    ? replay->Recording().seed
        : cl.seed ? *cl.seed
                  : static_cast<unsigned long long>(
                        std::chrono::steady_clock::now().time_since_epoch().count());
    eng::Random::Seed(seed);

    eng::EngineOptions options;
    options.assetsDir = cl.assetsDir.empty() ? eng::Engine::DefaultAssetsDir(argv0) : cl.assetsDir;
    options.headless = cl.headless;
    eng::Engine engine;
    if (!engine.Start(options, error)) {
        std::fprintf(stderr, "runner: %s\n", error.c_str());
        return 1;
    }
    RegisterGame(eng::TypeRegistry::Get());
    eng::Runtime& rt = engine.runtime();
    stats.WatchSceneLoads(rt, engine.loader().Source());

    // A repeatable run (a seed headless, a recording, a replay) needs the same frames to see
    // the same adverts: the simulated service answers at once and every answer is in before
    // the next frame, instead of after some real time.
    eng::AdsSystem* ads = rt.GetSystem<eng::AdsSystem>();
    const bool repeatableAds =
        ads && (replay || !cl.recordFile.empty() || (cl.seed && cl.headless));
    if (repeatableAds) ads->Simulator().SetDelays(0, 0);

    std::string scene = !cl.scene.empty()                              ? cl.scene
                        : replay && !replay->Recording().scene.empty() ? replay->Recording().scene
                                                                       : kMenuScene;
    if (!rt.LoadScene(scene, &error)) {
        std::fprintf(stderr, "runner: cannot start scene \"%s\":\n%s\n", scene.c_str(),
                     error.c_str());
        return 1;
    }

    eng::SdlDisplay display;
    eng::DisplayOptions displayOptions;
    displayOptions.headless = cl.headless;
    displayOptions.fast = cl.fast;
    displayOptions.windowWidth = cl.width;
    displayOptions.windowHeight = cl.height;
    if (cl.displayHz > 0) displayOptions.frameRate = static_cast<float>(cl.displayHz);
    if (!display.Open(displayOptions, rt.GetSystem<eng::RenderSystem>(), error)) {
        std::fprintf(stderr, "runner: cannot open the display: %s\n", error.c_str());
        return 1;
    }

    // The built-in player presses the game's buttons between frames, like a finger would.
    std::optional<AutoPlayer> player;
    if (cl.autoplay) player.emplace(cl.level);
    std::optional<RandomPlayer> randomPlayer;
    if (cl.randomInput) randomPlayer.emplace(seed ^ 0x9E3779B97F4A7C15ull);
    // A replay has no player of its own to tell how the levels went.
    std::optional<LevelWatcher> watcher;
    if (replay) watcher.emplace();
    std::optional<InputRecorder> recorder;
    if (!cl.recordFile.empty()) {
        recorder.emplace();
        if (!recorder->Start(cl.recordFile, seed, cl.scene, error)) {
            std::fprintf(stderr, "runner: %s\n", error.c_str());
            return 1;
        }
    }

    std::unique_ptr<FILE, int (*)(FILE*)> cameraTrace(nullptr, &std::fclose);
    if (!cl.cameraTrace.empty()) {
        cameraTrace.reset(std::fopen(cl.cameraTrace.c_str(), "w"));
        if (!cameraTrace) {
            std::fprintf(stderr, "runner: cannot write \"%s\"\n", cl.cameraTrace.c_str());
            return 1;
        }
        std::fprintf(cameraTrace.get(), "frame drawn_x game_x steps\n");
    }

    auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    // One frame; false once the run is over.
    auto step = [&]() -> bool {
        if (cl.frames >= 0 && frames >= cl.frames) return false;
        if (cl.seconds >= 0 && eng::Time::time + 1e-9 >= cl.seconds) return false;
        if (replay && frames >= replay->Recording().frames) return false;
        if (recorder) recorder->SetFrame(frames);
        if (!display.PumpEvents(rt)) return false;
        if (replay) replay->Feed(frames);
        if (watcher) watcher->BeforeFrame();
        if (randomPlayer) randomPlayer->BeforeFrame();
        if (player) player->BeforeFrame();
        if (player && player->Done()) return false;
        rt.Frame(display.FrameTime());
        if (repeatableAds) ads->Simulator().WaitIdle();
        if (cameraTrace) TraceCamera(cameraTrace.get(), rt, frames);
        if (player) player->AfterFrame();
        if (randomPlayer) randomPlayer->AfterFrame();
        if (watcher) watcher->AfterFrame();
        display.Present();
        ++frames;
        stats.FirstFrame();
        return true;
    };
    // The end of the run and its report; the exit status.
    auto finish = [&]() -> int {
        if (recorder) recorder->SetFrame(frames);
        if (player) player->Stop();
        if (randomPlayer) randomPlayer->Stop();
        if (watcher) watcher->Stop();
        display.EndRun(rt);
        int status = 0;
        if (recorder && !recorder->Finish(frames, error)) {
            std::fprintf(stderr, "runner: %s\n", error.c_str());
            status = 1;
        }
        if (!cl.screenshot.empty() && !display.SaveScreenshot(cl.screenshot, error)) {
            std::fprintf(stderr, "runner: cannot write the screenshot: %s\n", error.c_str());
            status = 1;
        }
        display.Close();
        double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (cl.stats)
            std::fprintf(stderr, "%s\n", stats.Line(eng::Time::time, wall, frames).c_str());
        if (player) {
            // One line per level played instead of the run's line.
            for (const std::string& line : player->Lines()) std::printf("%s\n", line.c_str());
            if (player->Failed()) {
                std::fprintf(stderr, "runner: %s\n", player->Error().c_str());
                status = 1;
            }
            return status;
        }
        if (watcher && !watcher->Results().empty()) {
            // The replayed levels, in the built-in player's words, so a replay of its run can be
            // held against the run itself.
            for (const std::string& line : watcher->Lines()) std::printf("%s\n", line.c_str());
            return status;
        }
        if (randomPlayer) {
            for (const std::string& line : randomPlayer->Watcher().Lines())
                std::printf("%s\n", line.c_str());
        }
        std::printf("ran scene \"%s\": %lld frames, %.2f s of game time, %.3f s of wall time\n",
                    rt.ActiveScene()->Name().c_str(), frames, eng::Time::time, wall);
        return status;
    };
#ifdef __EMSCRIPTEN__
    // The browser calls each frame from its animation frame; this does not return.
    eng::web::RunFrameLoop(step, finish);
#endif
    while (step()) {
    }
    return finish();
}

}  // namespace

int main(int argc, char** argv) {
    RunStats stats(RunStats::Clock::now());
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = ParseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "runner: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    return Run(*cl, argv[0], stats);
}
