// Drawing cost of a busy frame with SDL's software renderer at 1280 x 720: 300 sprites (half
// mirrored, a tenth turned, a seventh half transparent), 40 interface images (some filled) and
// 10 texts, one of them a counter that changes. Reports the median milliseconds per frame
// (goal: under 4) and the time from start-up to the first drawn frame (goal: under 300 ms).
// The /1 variants add two full-screen scrolling backdrop quads, as a level has.
// Runs on SDL's dummy video driver: no display needed.
//   bench_draw_frame                 (median_ms and first_run_ms are the numbers to read)
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/SdlDisplay.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Register.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Register.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {
using namespace eng;
using Clock = std::chrono::steady_clock;

// Pictures like the game's: 64 x 64 sprites, a wide backdrop, interface pieces.
class BenchAssets {
public:
    BenchAssets() {
        root_ = (std::filesystem::temp_directory_path() /
                 ("eng_draw_bench_" + std::to_string(::getpid())))
                    .string();
        std::filesystem::create_directories(root_ + "/fonts");
        for (int i = 0; i < 8; ++i)
            Png("sprite" + std::to_string(i) + ".png", 64, 64, [i](int x, int y) {
                int dx = x - 32, dy = y - 32;
                bool inside = dx * dx + dy * dy < 30 * 30;  // a disc with see-through corners
                return SDL_Color{Uint8(40 * i), Uint8(255 - 30 * i), Uint8(x * 4),
                                 Uint8(inside ? 255 : 0)};
            });
        Png("mountain.png", 1024, 512, [](int x, int y) {
            return SDL_Color{Uint8(x / 4), Uint8(y / 2), 160, Uint8(y > 200 ? 255 : 0)};
        });
        Png("sky.png", 512, 256, [](int x, int y) {
            return SDL_Color{90, Uint8(120 + y / 4), Uint8(x / 2), 255};
        });
        Png("button.png", 96, 96, [](int x, int y) {
            return SDL_Color{200, Uint8(x * 2), Uint8(y * 2), Uint8(x > 4 && y > 4 ? 255 : 120)};
        });
        std::string error;
        auto font = AssetStore(RUNNER_SOURCE_ASSETS).ReadFile("fonts/DejaVuSans-Bold.ttf", error);
        if (font) {
            FILE* f = std::fopen((root_ + "/fonts/DejaVuSans-Bold.ttf").c_str(), "wb");
            std::fwrite(font->data(), 1, font->size(), f);
            std::fclose(f);
        }
    }
    ~BenchAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::string& Root() const { return root_; }

private:
    template <class F>
    void Png(const std::string& name, int w, int h, F colour) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                SDL_Color c = colour(x, y);
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
            }
        IMG_SavePNG(s, (root_ + "/" + name).c_str());
        SDL_FreeSurface(s);
    }
    std::string root_;
};

BenchAssets& Files() {
    static BenchAssets files;
    return files;
}

// A running game: runtime, assets, drawing and interface, a window on the dummy driver.
struct Game {
    explicit Game(bool backdrops) : store(Files().Root()) {
        RegisterRender(types, store);
        RegisterUi(types, store);
        render = rt.AddSystem(std::make_unique<RenderSystem>(store));
        rt.AddSystem(std::make_unique<UiSystem>());
        DisplayOptions options;
        options.fast = true;
        options.vsync = false;
        std::string error;
        if (!display.Open(options, render, error)) throw std::runtime_error(error);
        Build(backdrops);
    }
    ~Game() { display.Close(); }

    void Build(bool backdrops) {
        std::string error;
        Object* cam = rt.CreateObject("Main Camera");
        cam->AddComponent<Camera>()->SetOrthographicSize(5);
        cam->SetPosition(Vec3{0, 0, -10});
        const char* pictures[] = {"sky.png", "mountain.png"};
        for (int i = 0; i < (backdrops ? 2 : 0); ++i) {
            auto* q = rt.CreateObject(pictures[i])->AddComponent<QuadRenderer>();
            q->SetTexture(store.Load<Texture>(pictures[i], error));
            q->SetSize({18, 10});
            q->SetSortingOrder(-10 + i);
            quads.push_back(q);
        }
        for (int i = 0; i < 300; ++i) {
            Object* o = rt.CreateObject("sprite");
            o->SetPosition(Vec3{-8.5f + (i % 25) * 0.7f, -4.5f + (i / 25) * 0.8f, 0});
            auto* r = o->AddComponent<SpriteRenderer>();
            r->SetSprite(store.Load<Sprite>("sprite" + std::to_string(i % 8) + ".png", error));
            r->SetSortingOrder(i % 3);
            if (i % 2) o->SetLocalScale({-1, 1});             // facing left
            if (i % 10 == 0) o->SetRotation(float(i % 360));  // spinning traps
            if (i % 7 == 0) r->SetColor({1, 1, 1, 0.5f});     // blinking
            sprites.push_back(r);
        }
        Object* canvas = rt.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 40; ++i) {
            Object* o = rt.CreateObject("image", canvas);
            auto* l = o->AddComponent<RectLayout>();
            l->SetAnchors({0, 0}, {0, 0});
            l->SetSizeDelta({float(48 + (i % 4) * 32), float(48 + (i % 3) * 16)});
            l->SetAnchoredPosition({float(40 + (i % 10) * 120), float(60 + (i / 10) * 150)});
            auto* image = o->AddComponent<Image>();
            image->SetSprite(store.Load<Sprite>("button.png", error));
            if (i % 5 == 0) {
                image->SetFillMethod(FillMethod::Horizontal);
                image->SetFillAmount(0.6f);
            }
        }
        const Font* font = store.Load<Font>("fonts/DejaVuSans-Bold.ttf", error);
        for (int i = 0; i < 10; ++i) {
            Object* o = rt.CreateObject("text", canvas);
            auto* l = o->AddComponent<RectLayout>();
            l->SetAnchors({0, 0}, {0, 0});
            l->SetSizeDelta({300, 60});
            l->SetAnchoredPosition({float(160 + (i % 4) * 300), float(100 + (i / 4) * 220)});
            auto* t = o->AddComponent<Text>();
            t->SetFont(font);
            t->SetFontSize(24 + 4 * (i % 4));
            t->SetText(i == 0 ? "0" : "Level " + std::to_string(i) + " x" + std::to_string(i * 7));
            texts.push_back(t);
        }
    }
    // One frame as the game loop runs it, with a little motion so nothing is static.
    void Frame(int n) {
        for (size_t i = 0; i < quads.size(); ++i)
            quads[i]->SetTextureOffset({n * 0.001f * (i + 1), 0});
        if (n % 30 == 0) texts[0]->SetText(std::to_string(n * 10));  // the score counter
        display.PumpEvents(rt);
        rt.Frame(1 / 60.0f);
        display.Present();
    }

    Runtime rt;
    AssetStore store;
    TypeRegistry types;
    RenderSystem* render;
    SdlDisplay display;
    std::vector<QuadRenderer*> quads;
    std::vector<SpriteRenderer*> sprites;
    std::vector<Text*> texts;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_DrawFrame(benchmark::State& state) {
    Game game(state.range(0) != 0);
    for (int i = 0; i < 10; ++i) game.Frame(i);  // textures and texts made
    std::vector<double> ms;
    int n = 10;
    for (auto _ : state) {
        auto t0 = Clock::now();
        game.Frame(n++);
        double took = Ms(Clock::now() - t0);
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["drawn"] = double(game.render->FramesDrawn());
}
BENCHMARK(BM_DrawFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// From nothing to the first frame on screen: SDL video, the window, decoding every picture,
// the font, building the scene and drawing it once.
void BM_StartupToFirstFrame(benchmark::State& state) {
    Files();  // the pictures exist before the clock starts, as they would on disk
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            Game game(state.range(0) != 0);
            game.Frame(0);
            ms.push_back(Ms(Clock::now() - t0));
            state.SetIterationTime(ms.back() / 1000);
            if (game.render->FramesDrawn() != 1) state.SkipWithError("first frame not drawn");
        }
    }
    state.counters["first_run_ms"] = ms.front();
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
}
BENCHMARK(BM_StartupToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
