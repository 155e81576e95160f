#pragma once
// Shared by the drawing tests: a temporary assets folder with tiny pictures made on the spot,
// and pixel reads from drawn surfaces in logical coordinates (origin bottom left).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/base/Math.h"

namespace rendertest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

/// Channels within tolerance of each other (filtering and rounding differ by a step or two).
inline ::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected,
                                       int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance &&
        std::abs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    ::testing::Message m;
    m << "got " << actual << ", expected " << expected;
    return ::testing::AssertionFailure() << m;
}

/// A folder under the system's temporary directory, removed with everything in it.
class TempAssets {
public:
    TempAssets() {
        std::random_device seed;
        root_ = (std::filesystem::temp_directory_path() /
                 ("eng_render_test_" + std::to_string(::getpid()) + "_" + std::to_string(seed())))
                    .string();
        std::filesystem::create_directories(root_);
    }
    ~TempAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::string& Root() const { return root_; }
    std::string Path(const std::string& name) const { return root_ + "/" + name; }

    /// Writes a PNG of w x h pixels; colour(x, y) with y from the top row.
    void Png(const std::string& name, int w, int h,
             const std::function<Rgba(int, int)>& colour) const {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = colour(x, y);
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), Uint8(c.a));
            }
        ASSERT_EQ(IMG_SavePNG(s, Path(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void Solid(const std::string& name, int w, int h, Rgba c) const {
        Png(name, w, h, [c](int, int) { return c; });
    }
    void Bytes(const std::string& name, const std::string& data) const {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }

private:
    std::string root_;
};

/// The pixel at logical (x, y), y counted from the bottom row.
inline Rgba PixelAt(SDL_Surface* s, int x, int y) {
    int row = s->h - 1 - y;
    Uint32 v = 0;
    std::memcpy(&v, static_cast<Uint8*>(s->pixels) + row * s->pitch + x * 4, 4);
    Rgba c;
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    c = {r, g, b, a};
    return c;
}

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

}  // namespace rendertest

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Register.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Register.h"
#include "engine/ui/UiSystem.h"

namespace rendertest {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

inline eng::ProjectSettings SmallScreen() {
    eng::ProjectSettings s;
    s.referenceResolution = {160, 90};
    s.pixelsPerUnit = 10;
    return s;
}

/// A 160 x 90 logical screen seen by a camera of size 4.5 at the origin: one world unit is ten
/// pixels and world (0, 0) is pixel (80, 45). The background is black.
class DrawFixture : public ::testing::Test {
protected:
    DrawFixture() : rt(SmallScreen()), store(files.Root()) {
        eng::RegisterRender(types, store);
        eng::RegisterUi(types, store);
        render = rt.AddSystem(std::make_unique<eng::RenderSystem>(store));
        ui = rt.AddSystem(std::make_unique<eng::UiSystem>());
        camera = rt.CreateObject("Main Camera")->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(4.5f);
        camera->SetBackgroundColor(eng::Color::Black());
        camera->GetObject()->SetPosition(eng::Vec3{0, 0, -10});
    }

    const eng::Sprite* LoadSprite(const std::string& path) {
        std::string error;
        const eng::Sprite* s = store.Load<eng::Sprite>(path, error);
        EXPECT_NE(s, nullptr) << error;
        return s;
    }
    /// The current state drawn offscreen.
    SurfacePtr Shot() {
        std::string error;
        SurfacePtr s(render->DrawOffscreen(error));
        EXPECT_NE(s, nullptr) << error;
        return s;
    }
    /// The pixel under a world point.
    static Rgba World(SDL_Surface* s, float x, float y) {
        return PixelAt(s, static_cast<int>(std::floor(80 + 10 * x)),
                       static_cast<int>(std::floor(45 + 10 * y)));
    }

    TempAssets files;
    eng::Runtime rt;
    eng::AssetStore store;
    eng::TypeRegistry types;
    eng::RenderSystem* render;
    eng::UiSystem* ui;
    eng::Camera* camera;
};

}  // namespace rendertest
