// runner: the game's program. Opens a window (or runs headless), starts at the menu or at the
// scene named on the command line, and runs the frame loop until the player quits or a limit
// is reached. Ends with one summary line on standard output; errors go to standard error with a
// non-zero exit.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FrameDriver.h"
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
#include "engine/render/RenderSystem.h"
#include "game/Register.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"

namespace {

const char* const kMenuScene = "Menu Game";

int Fail(const std::string& error) {
    std::fprintf(stderr, "runner: %s\n", error.c_str());
    return 1;
}

// A look at the progress as the game's start-up would load it; nothing is written.
int ShowProgress(const std::string& dataRoot) {
    eng::Platform::Configure(dataRoot, false);
    std::fputs(FormatProgress(GameManager::LoadForDisplay()).c_str(), stdout);
    return 0;
}

std::optional<InputRecording> ReadReplay(const CommandLine& cl, std::string& error) {
    const std::optional<std::string> text = eng::files::Read(cl.replayFile);
    if (!text) {
        error = "cannot read the recording '" + cl.replayFile + "'";
        return std::nullopt;
    }
    std::string why;
    std::optional<InputRecording> recording = InputRecording::FromText(*text, why);
    if (!recording) {
        error = "'" + cl.replayFile + "' " + why;
    } else if (cl.seed && *cl.seed != recording->seed) {
        error = "the recording was made with --seed " + std::to_string(recording->seed);
        recording.reset();
    }
    return recording;
}

// One game per data folder: a second copy would write the save behind this one's back.
bool LockDataFolder(eng::DataLock& lock, std::string& error) {
    const auto held = lock.Acquire(eng::Platform::DataRoot(), error);
    if (held == eng::DataLock::Outcome::InUse) {
        error += "; only one game can run on a data folder at a time";
        return false;
    }
    if (held == eng::DataLock::Outcome::Unusable)
        eng::Log::Warning(error + "; playing on without the lock");
    return true;
}

unsigned long long ChooseSeed(const CommandLine& cl, const std::optional<InputRecording>& replay) {
    if (replay) return replay->seed;
    if (cl.seed) return *cl.seed;
    return static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
}

/// Starts the engine with the game registered and its first scene loaded. Returns the advert
/// service to wait for after each frame, or null.
bool StartGame(const CommandLine& cl, const char* argv0,
               const std::optional<InputRecording>& replay, eng::Engine& engine, RunStats& stats,
               eng::AdsSystem*& waitForAds, std::string& error) {
    eng::EngineOptions options;
    options.assetsDir = cl.assetsDir.empty() ? eng::Engine::DefaultAssetsDir(argv0) : cl.assetsDir;
    options.headless = cl.headless;
    if (!engine.Start(options, error)) return false;
    RegisterGame(eng::TypeRegistry::Get());
    eng::Runtime& rt = engine.runtime();
    stats.WatchSceneLoads(rt, engine.loader().Source());

    // A repeatable run (a seed headless, a recording, a replay) needs the same frames to see
    // the same adverts: the simulated service answers at once and every answer is in before
    // the next frame, instead of after some real time.
    eng::AdsSystem* ads = rt.GetSystem<eng::AdsSystem>();
    waitForAds =
        ads && (replay || !cl.recordFile.empty() || (cl.seed && cl.headless)) ? ads : nullptr;
    if (waitForAds) waitForAds->Simulator().SetDelays(0, 0);

    const std::string scene = !cl.scene.empty()                  ? cl.scene
                              : replay && !replay->scene.empty() ? replay->scene
                                                                 : kMenuScene;
    if (rt.LoadScene(scene, &error)) return true;
    error = "cannot start scene \"" + scene + "\":\n" + error;
    return false;
}

bool OpenDisplay(const CommandLine& cl, eng::Runtime& rt, eng::SdlDisplay& display,
                 std::string& error) {
    eng::DisplayOptions options;
    options.headless = cl.headless;
    options.fast = cl.fast;
    options.windowWidth = cl.width;
    options.windowHeight = cl.height;
    if (cl.displayHz > 0) options.frameRate = static_cast<float>(cl.displayHz);
    if (display.Open(options, rt.GetSystem<eng::RenderSystem>(), error)) return true;
    error = "cannot open the display: " + error;
    return false;
}

/// The drivers the command line asks for, the recorder first and the camera trace last (see
/// FrameDriver.h for why the order matters).
bool MakeDrivers(const CommandLine& cl, unsigned long long seed,
                 std::optional<InputRecording>& replay, eng::Runtime& rt, FrameDrivers& drivers,
                 std::string& error) {
    std::unique_ptr<FrameDriver> player;
    if (cl.autoplay) player = MakeAutoPlayer(cl.level);
    if (cl.randomInput) player = MakeRandomPlayer(seed ^ 0x9E3779B97F4A7C15ull);
    if (replay) player = MakeReplay(std::move(*replay));
    if (!cl.recordFile.empty()) {
        drivers.push_back(MakeRecorder(cl.recordFile, seed, cl.scene, error));
        if (!drivers.back()) return false;
    }
    if (player) drivers.push_back(std::move(player));
    if (!cl.cameraTrace.empty()) {
        drivers.push_back(MakeCameraTrace(cl.cameraTrace, rt, error));
        if (!drivers.back()) return false;
    }
    return true;
}

/// The frame loop and the run's end, with what the set-up made.
struct Loop {
    const CommandLine& cl;
    eng::Runtime& rt;
    eng::SdlDisplay& display;
    RunStats& stats;
    eng::AdsSystem* waitForAds;  ///< null: adverts answer in their own time
    long long frameLimit;        ///< negative: none
    FrameDrivers drivers;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    long long frames = 0;

    /// One frame; false once the run is over.
    bool Step() {
        if (frameLimit >= 0 && frames >= frameLimit) return false;
        if (cl.seconds >= 0 && eng::Time::time + 1e-9 >= cl.seconds) return false;
        if (!display.PumpEvents(rt)) return false;
        for (const auto& driver : drivers)
            if (!driver->BeforeFrame()) return false;
        rt.Frame(display.FrameTime());
        if (waitForAds) waitForAds->Simulator().WaitIdle();
        for (auto driver = drivers.rbegin(); driver != drivers.rend(); ++driver)
            (*driver)->AfterFrame();
        display.Present();
        ++frames;
        stats.FirstFrame();
        return true;
    }

    /// The end of the run and its report; the exit status.
    int Finish() {
        int status = 0;
        std::string error;
        for (auto driver = drivers.rbegin(); driver != drivers.rend(); ++driver)
            if (!(*driver)->Stop(error)) status = Fail(error);
        display.EndRun(rt);
        if (!cl.screenshot.empty() && !display.SaveScreenshot(cl.screenshot, error))
            status = Fail("cannot write the screenshot: " + error);
        display.Close();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (cl.stats)
            std::fprintf(stderr, "%s\n", stats.Line(eng::Time::time, wall, frames).c_str());
        RunReport report;
        for (const auto& driver : drivers) driver->Report(report);
        for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
        if (report.runLine)
            std::printf("ran scene \"%s\": %lld frames, %.2f s of game time, %.3f s of wall time\n",
                        rt.ActiveScene()->Name().c_str(), frames, eng::Time::time, wall);
        if (!report.error.empty()) status = Fail(report.error);
        return status;
    }
};

int Run(const CommandLine& cl, const char* argv0, RunStats& stats) {
    const std::string dataRoot = cl.dataDir.empty() ? eng::Platform::DefaultDataRoot() : cl.dataDir;
    if (cl.progress) return ShowProgress(dataRoot);
    std::string error;
    std::optional<InputRecording> replay;
    if (!cl.replayFile.empty() && !(replay = ReadReplay(cl, error))) return Fail(error);

    eng::Platform::Configure(dataRoot);
    eng::DataLock lock;
    if (!LockDataFolder(lock, error)) return Fail(error);
    const unsigned long long seed = ChooseSeed(cl, replay);
    eng::Random::Seed(seed);
    eng::Engine engine;
    eng::AdsSystem* waitForAds = nullptr;
    if (!StartGame(cl, argv0, replay, engine, stats, waitForAds, error)) return Fail(error);
    eng::Runtime& rt = engine.runtime();
    eng::SdlDisplay display;
    if (!OpenDisplay(cl, rt, display, error)) return Fail(error);

    // A replay runs for as many frames as it had.
    long long frameLimit = cl.frames;
    if (replay && (frameLimit < 0 || replay->frames < frameLimit)) frameLimit = replay->frames;
    FrameDrivers drivers;
    if (!MakeDrivers(cl, seed, replay, rt, drivers, error)) return Fail(error);

    Loop loop{cl, rt, display, stats, waitForAds, frameLimit, std::move(drivers)};
#ifdef __EMSCRIPTEN__
    // The browser calls each frame from its animation frame; this does not return.
    eng::web::RunFrameLoop([&loop] { return loop.Step(); }, [&loop] { return loop.Finish(); });
#endif
    while (loop.Step()) {
    }
    return loop.Finish();
}

}  // namespace

int main(int argc, char** argv) {
    RunStats stats(RunStats::Clock::now());
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = ParseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "runner: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    return Run(*cl, argv[0], stats);
}
