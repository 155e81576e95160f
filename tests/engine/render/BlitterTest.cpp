// The software renderer's copies drawn by their rows (see-through rows skipped, opaque rows
// copied unblended and in the screen's format) land exactly what one blended copy each does,
// and written straight to the screen's pixels exactly what SDL's own copies do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/Blitter.h"

namespace {
using namespace eng;

// A picture of w x h pixels, colour(x, y) as 0xRRGGBBAA with y from the top row.
SDL_Surface* Picture(int w, int h, const std::function<uint32_t(int, int)>& colour,
                     Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour(x, y);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, Uint8(c >> 24), Uint8(c >> 16), Uint8(c >> 8), Uint8(c));
        }
    return s;
}

// Rows by alpha: a see-through top, a blended band, short runs of each kind (folded into
// blended ones), a tall opaque band, rows see-through, opaque and blended by turns across, a
// see-through bottom.
uint32_t Layered(int x, int y) {
    uint32_t rgb = uint32_t((x * 37 + y * 11) & 255) << 24 | uint32_t((x * 5) & 255) << 16 |
                   uint32_t((y * 9) & 255) << 8;
    uint32_t alpha = y < 10   ? 0
                     : y < 22 ? uint32_t((x * 13 + y * 7) & 255)
                     : y < 25 ? 255
                     : y < 28 ? 0
                     : y < 31 ? 90
                     : y < 56 ? 255
                     : y < 60 ? (x < 18   ? 0
                                 : x < 34 ? 255
                                          : uint32_t((x * 29) & 255))
                              : 0;
    return rgb | alpha;
}

// What was drawn, as the screen shows it (the unused byte of a format without alpha cleared
// unless every bit is asked for).
std::vector<Uint32> Drawn(SDL_Surface* s, bool everyBit) {
    std::vector<Uint32> out;
    const Uint32 shown =
        everyBit ? 0xffffffffu
                 : s->format->Rmask | s->format->Gmask | s->format->Bmask | s->format->Amask;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & shown);
    return out;
}

struct Way {
    bool rowBands = true;
    bool direct = false;  // written to the screen's pixels, not through SDL
    bool draw = true;
    bool covered = false;  // a background colour, then opaque pictures over most of the screen
};

// Every way a world picture reaches the screen on the software renderer, onto a patterned
// screen of the given format, partly off each of its edges.
std::vector<Uint32> DrawAll(Uint32 format, Way way, bool everyBit = false) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, format);
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x)
            static_cast<Uint32*>(screen->pixels)[y * (screen->pitch / 4) + x] =
                SDL_MapRGBA(screen->format, Uint8(x * 3), Uint8(y * 5), Uint8(x ^ y), 255);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    std::vector<SDL_Surface*> pixels = {
        Picture(40, 64, Layered),
        Picture(16, 16,
                [](int x, int y) { return uint32_t(x * 16) << 24 | uint32_t(y * 16) << 8 | 255u; }),
        // Laid out as the screen (as rendered text is), odd in both sizes.
        Picture(
            37, 23, [](int x, int y) { return Layered(x, y * 2 + 8); }, SDL_PIXELFORMAT_ARGB8888)};
    std::vector<TextureRef> pictures;
    for (SDL_Surface* p : pixels) {
        TextureRef ref;
        ref.texture = SDL_CreateTextureFromSurface(renderer, p);
        SDL_SetTextureBlendMode(ref.texture, SDL_BLENDMODE_BLEND);
        ref.pixels = p;
        ref.width = p->w;
        ref.height = p->h;
        ref.opaque = p == pixels[1];
        pictures.push_back(ref);
    }
    {
        Blitter blitter(renderer);
        blitter.SetScreenFormat(format);
        if (way.direct) blitter.SetScreen(screen);
        blitter.SetDirect(way.direct);
        blitter.SetRowBands(way.rowBands);
        EXPECT_TRUE(blitter.Software());
        const Color white = Color::White();
        blitter.Clear({0.2f, 0.4f, 0.6f, 1});
        if (way.covered) {
            TextureRef sky = blitter.ScaledWhole(pictures[1], screen->w + 8, screen->h + 8);
            EXPECT_TRUE(sky);
            // In pieces, as a tiled sky is: a gap between them and below the second.
            blitter.Draw(sky, {0, 0, 204, sky.height}, -4, -4, 204, float(sky.height), 0, false,
                         white);
            blitter.Draw(sky, {214, 0, sky.width - 214, 150}, 210, -4, float(sky.width - 214), 150,
                         0, false, white);
        }
        for (const TextureRef& p : pictures) {
            if (!way.draw) break;
            // A backdrop's way: scaled whole once, parts of it drawn at their own size.
            TextureRef scaled = blitter.ScaledWhole(p, p.width * 3 / 2, p.height * 3 / 2);
            EXPECT_TRUE(scaled);
            if (!scaled) continue;
            blitter.Draw(scaled, {4, 3, scaled.width - 10, scaled.height - 5}, 6, 2,
                         float(scaled.width - 10), float(scaled.height - 5), 0, false, white);
            blitter.Draw(scaled, {0, 0, scaled.width, scaled.height}, 150, -20, float(scaled.width),
                         float(scaled.height), 0, false, white);
            // A sprite's way: scaled, mirrored, tinted or turned into copies of their own.
            blitter.Draw(p, {0, 0, p.width, p.height}, 80, 10, 50, 75, 0, false, white);
            blitter.Draw(p, {0, 0, p.width, p.height}, 200, 30, 44, 66, 0, true, white);
            blitter.Draw(p, {2, 5, 30, 40}, 250, 100, 45, 60, 0, false, {1, 0.5f, 0.8f, 0.7f});
            blitter.Draw(p, {0, 0, p.width, p.height}, 100, 110, 40, 60, 90, false, white);
            blitter.Draw(p, {0, 0, p.width, p.height}, 20, 120, 40, 60, 30, false, white);
            // At its own size, and off each edge.
            blitter.Draw(p, {0, 0, p.width, p.height}, 270, 0, float(p.width), float(p.height), 0,
                         false, white);
            blitter.Draw(p, {0, 0, p.width, p.height}, -7, 170, float(p.width), float(p.height), 0,
                         false, white);
            blitter.Draw(p, {1, 2, p.width - 3, p.height - 2}, 301, 185, float(p.width - 3),
                         float(p.height - 2), 0, false, white);
            blitter.Draw(p, {0, 0, p.width, p.height}, 140, -11, float(p.width), float(p.height), 0,
                         false, white);
            // A part reaching past the picture (SDL stretches what there is).
            blitter.Draw(p, {0, 0, p.width * 3, p.height}, 60, 150, float(p.width * 3),
                         float(p.height), 0, false, white);
        }
        blitter.EndFrame();
    }
    for (TextureRef& p : pictures) SDL_DestroyTexture(p.texture);
    for (SDL_Surface* p : pixels) SDL_FreeSurface(p);
    SDL_DestroyRenderer(renderer);
    std::vector<Uint32> out = Drawn(screen, everyBit);
    SDL_FreeSurface(screen);
    return out;
}

TEST(BlitterTest, CopiesDrawnByTheirRowsLandWhatOneBlendedCopyDoes) {
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        std::vector<Uint32> whole = DrawAll(format, {.rowBands = false});
        std::vector<Uint32> rows = DrawAll(format, {});
        ASSERT_EQ(whole.size(), rows.size());
        size_t differ = 0, first = whole.size();
        for (size_t i = 0; i < whole.size(); ++i)
            if (whole[i] != rows[i]) {
                ++differ;
                first = std::min(first, i);
            }
        EXPECT_EQ(differ, 0u) << "first at x " << first % 320 << ", y " << first / 320;
        // The pictures do cover much of the pattern.
        std::vector<Uint32> pattern = DrawAll(format, {.draw = false});
        size_t covered = 0;
        for (size_t i = 0; i < whole.size(); ++i) covered += whole[i] != pattern[i];
        EXPECT_GT(covered, whole.size() / 5);
    }
}

TEST(BlitterTest, CopiesWrittenToTheScreenLandWhatSdlsCopiesDo) {
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (bool covered : {false, true}) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) +
                         (covered ? ", under a covering picture" : ""));
            std::vector<Uint32> sdl = DrawAll(format, {.covered = covered}, true);
            std::vector<Uint32> ours = DrawAll(format, {.direct = true, .covered = covered}, true);
            ASSERT_EQ(sdl.size(), ours.size());
            size_t differ = 0, first = sdl.size();
            for (size_t i = 0; i < sdl.size(); ++i)
                if (sdl[i] != ours[i]) {
                    ++differ;
                    first = std::min(first, i);
                }
            EXPECT_EQ(differ, 0u) << "first at x " << first % 320 << ", y " << first / 320;
        }
    // The background shows where nothing covers it, written directly as through SDL.
    std::vector<Uint32> bare = DrawAll(SDL_PIXELFORMAT_ARGB8888, {.direct = true, .draw = false});
    EXPECT_EQ(bare.front(), 0xff336699u);
    EXPECT_EQ(bare, DrawAll(SDL_PIXELFORMAT_ARGB8888, {.draw = false}));
}

TEST(BlitterTest, CopiesTheNewSceneDoesNotDrawGoByItsSecondFrame) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 120, 80, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Surface* pixels[2] = {Picture(8, 8, [](int, int) { return 0xff0000ffu; }),
                              Picture(8, 8, [](int, int) { return 0x00ff00ffu; })};
    TextureRef pictures[2];
    for (int i = 0; i < 2; ++i) {
        pictures[i].texture = SDL_CreateTextureFromSurface(renderer, pixels[i]);
        pictures[i].pixels = pixels[i];
        pictures[i].width = pictures[i].height = 8;
    }
    {
        Blitter blitter(renderer);
        auto draw = [&](const TextureRef& p) {
            blitter.Draw(p, {0, 0, 8, 8}, 10, 10, 24, 24, 0, false, Color::White());
        };
        draw(pictures[0]);
        draw(pictures[1]);
        blitter.EndFrame();
        EXPECT_EQ(blitter.ScaledCount(), 2u);
        // The next scene draws only the first picture: the other's copy goes after its second
        // frame, not seconds later.
        blitter.SceneChanged();
        draw(pictures[0]);
        blitter.EndFrame();
        draw(pictures[0]);
        blitter.EndFrame();
        EXPECT_EQ(blitter.ScaledCount(), 1u);
        draw(pictures[1]);  // made again when drawn again
        blitter.EndFrame();
        EXPECT_EQ(blitter.ScaledCount(), 2u);
    }
    for (int i = 0; i < 2; ++i) {
        SDL_DestroyTexture(pictures[i].texture);
        SDL_FreeSurface(pixels[i]);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}

}  // namespace
