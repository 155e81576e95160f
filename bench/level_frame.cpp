// Drawing cost of the shipped levels as a player sees them: the level is loaded from the
// assets folder, the built-in player plays it in a window at 1280 x 720 (SDL's software
// renderer unless SDL_RENDER_DRIVER says otherwise), and every frame is timed from the start of
// the frame to the end of its present. Game time steps 1/60 s a frame, so the frames are those
// of a real run. Prints one JSON line per level:
//   {"level": "Level 5", "frames": 5400, "median_ms": 2.9, "p95_ms": 3.6,
//    "busiest_median_ms": 3.3, "busiest_at_s": 12.5, "first_frame_ms": 9.1,
//    "renderer": "software"}
// busiest_median_ms is the median of the second (60 frames) that took longest, busiest_at_s
// where that second starts; first_frame_ms is the level's first frame, which makes the scaled
// copies of the pictures it shows and takes their pixels (decoded on workers while it loaded,
// or decoded then). Each level is opened as a player opens it from the menu: the run starts
// at the menu and each level loads in the background while frames are drawn at 60 a second,
// as they are under the loading screen. A last line
// gives the process's peak memory: every level of the list played in one window.
//   bench_level_frame ASSETS_DIR DATA_DIR SECONDS "Level 1" ["Level 2" ...]
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlDisplay.h"
#include "engine/render/RenderSystem.h"
#include "game/Register.h"
#include "players/AutoPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_level_frame ASSETS_DIR DATA_DIR SECONDS LEVEL...\n");
        return 2;
    }
    const std::string assets = argv[1];
    eng::Platform::Configure(argv[2]);
    const double seconds = std::atof(argv[3]);
    eng::Engine engine;
    std::string error;
    eng::EngineOptions options;
    options.assetsDir = assets;
    options.headless = false;
    if (!engine.Start(options, error)) {
        std::fprintf(stderr, "bench_level_frame: %s\n", error.c_str());
        return 1;
    }
    RegisterGame(eng::TypeRegistry::Get());
    eng::Runtime& rt = engine.runtime();
    eng::SdlDisplay display;
    eng::DisplayOptions displayOptions;
    displayOptions.fast = true;
    displayOptions.vsync = false;
    if (!rt.LoadScene("Menu Game", &error)) {
        std::fprintf(stderr, "bench_level_frame: cannot load the menu: %s\n", error.c_str());
        return 1;
    }
    if (!display.Open(displayOptions, rt.GetSystem<eng::RenderSystem>(), error)) {
        std::fprintf(stderr, "bench_level_frame: cannot open the display: %s\n", error.c_str());
        return 1;
    }
    auto frameAtScreenRate = [&] {
        auto t0 = Clock::now();
        display.PumpEvents(rt);
        rt.Frame(1 / 60.0f);
        display.Present();
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
    };
    for (int k = 0; k < 30; ++k) frameAtScreenRate();
    for (int i = 4; i < argc; ++i) {
        const std::string level = argv[i];
        auto load = rt.LoadSceneAsync(level);
        while (!load->IsDone()) frameAtScreenRate();
        if (load->Failed()) {
            std::fprintf(stderr, "bench_level_frame: cannot load \"%s\": %s\n", level.c_str(),
                         load->Error().c_str());
            return 1;
        }
        AutoPlayer player;
        std::vector<double> ms;
        const double start = eng::Time::time;
        while (eng::Time::time - start < seconds) {
            auto t0 = Clock::now();
            if (!display.PumpEvents(rt)) break;
            player.BeforeFrame();
            if (player.Done()) break;
            rt.Frame(1 / 60.0f);
            player.AfterFrame();
            display.Present();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        player.Stop();
        // The busiest second: the 60 frames in a row that took longest together.
        double worst = 0;
        size_t worstAt = 0;
        double sum = 0;
        for (size_t k = 0; k < ms.size(); ++k) {
            sum += ms[k];
            if (k >= 60) sum -= ms[k - 60];
            if (k + 1 >= 60 && sum > worst) worst = sum, worstAt = k + 1 - 60;
        }
        std::vector<double> busiest(
            ms.begin() + static_cast<long>(worstAt),
            ms.begin() + static_cast<long>(std::min(ms.size(), worstAt + 60)));
        SDL_RendererInfo info{};
        if (SDL_Renderer* r = rt.GetSystem<eng::RenderSystem>()->Target())
            SDL_GetRendererInfo(r, &info);
        std::printf(
            "{\"level\": \"%s\", \"frames\": %zu, \"median_ms\": %.3f, \"p95_ms\": %.3f, "
            "\"busiest_median_ms\": %.3f, \"busiest_at_s\": %.2f, \"first_frame_ms\": %.3f, "
            "\"renderer\": \"%s\"}\n",
            level.c_str(), ms.size(), Median(ms), Quantile(ms, 0.95), Median(busiest),
            static_cast<double>(worstAt) / 60.0, ms.empty() ? 0.0 : ms.front(),
            info.name ? info.name : "none");
        std::fflush(stdout);
    }
    display.Close();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"peak_memory_mb\": %.1f}\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
