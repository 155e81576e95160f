// The software renderer's copies drawn by their rows (see-through rows skipped, opaque rows
// copied unblended and in the screen's format) land exactly what one blended copy each does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/Blitter.h"

namespace {
using namespace eng;

// A picture of w x h pixels, colour(x, y) as 0xRRGGBBAA with y from the top row.
SDL_Surface* Picture(int w, int h, const std::function<uint32_t(int, int)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour(x, y);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, Uint8(c >> 24), Uint8(c >> 16), Uint8(c >> 8), Uint8(c));
        }
    return s;
}

// Rows by alpha: a see-through top, a blended band, short runs of each kind (folded into
// blended ones), a tall opaque band, a see-through bottom.
uint32_t Layered(int x, int y) {
    uint32_t rgb = uint32_t((x * 37 + y * 11) & 255) << 24 | uint32_t((x * 5) & 255) << 16 |
                   uint32_t((y * 9) & 255) << 8;
    uint32_t alpha = y < 10   ? 0
                     : y < 22 ? uint32_t((x * 13 + y * 7) & 255)
                     : y < 25 ? 255
                     : y < 28 ? 0
                     : y < 31 ? 90
                     : y < 56 ? 255
                              : 0;
    return rgb | alpha;
}

// What was drawn, as the screen shows it (the unused byte of a format without alpha cleared).
std::vector<Uint32> Drawn(SDL_Surface* s) {
    std::vector<Uint32> out;
    const Uint32 shown = s->format->Rmask | s->format->Gmask | s->format->Bmask | s->format->Amask;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & shown);
    return out;
}

// Every way a world picture reaches the screen on the software renderer, onto a patterned
// screen of the given format.
std::vector<Uint32> DrawAll(Uint32 format, bool rowBands, bool draw = true) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, format);
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x)
            static_cast<Uint32*>(screen->pixels)[y * (screen->pitch / 4) + x] =
                SDL_MapRGBA(screen->format, Uint8(x * 3), Uint8(y * 5), Uint8(x ^ y), 255);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    std::vector<SDL_Surface*> pixels = {Picture(40, 60, Layered), Picture(16, 16, [](int x, int y) {
                                            return uint32_t(x * 16) << 24 | uint32_t(y * 16) << 8 |
                                                   255u;
                                        })};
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
        blitter.SetRowBands(rowBands);
        EXPECT_TRUE(blitter.Software());
        const Color white = Color::White();
        for (const TextureRef& p : pictures) {
            if (!draw) break;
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
            // At its own size.
            blitter.Draw(p, {0, 0, p.width, p.height}, 270, 0, float(p.width), float(p.height), 0,
                         false, white);
        }
        blitter.EndFrame();
    }
    for (TextureRef& p : pictures) SDL_DestroyTexture(p.texture);
    for (SDL_Surface* p : pixels) SDL_FreeSurface(p);
    SDL_DestroyRenderer(renderer);
    std::vector<Uint32> out = Drawn(screen);
    SDL_FreeSurface(screen);
    return out;
}

TEST(BlitterTest, CopiesDrawnByTheirRowsLandWhatOneBlendedCopyDoes) {
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        std::vector<Uint32> whole = DrawAll(format, false);
        std::vector<Uint32> rows = DrawAll(format, true);
        ASSERT_EQ(whole.size(), rows.size());
        size_t differ = 0, first = whole.size();
        for (size_t i = 0; i < whole.size(); ++i)
            if (whole[i] != rows[i]) {
                ++differ;
                first = std::min(first, i);
            }
        EXPECT_EQ(differ, 0u) << "first at x " << first % 320 << ", y " << first / 320;
        // The pictures do cover much of the pattern.
        std::vector<Uint32> pattern = DrawAll(format, true, false);
        size_t covered = 0;
        for (size_t i = 0; i < whole.size(); ++i) covered += whole[i] != pattern[i];
        EXPECT_GT(covered, whole.size() / 5);
    }
}

}  // namespace
