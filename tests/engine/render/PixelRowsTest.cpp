// Our own screen rows land exactly what SDL's surface blit does, for every source alpha,
// source value and screen value of a channel, for each pair of layouts they take on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/PixelRows.h"

namespace {
using namespace eng;

// Every (alpha, source, screen) triple of the first channel once, the other channels mixed
// from the same values, rows of an odd width so that every row ends part way through what the
// loops take at a time.
constexpr int kWidth = 251;
constexpr int kCount = 256 * 256 * 256;
constexpr int kHeight = (kCount + kWidth - 1) / kWidth;

void Fill(SDL_Surface* src, SDL_Surface* dst) {
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int k = i % kCount;
        const Uint8 a = Uint8(k), s = Uint8(k >> 8), d = Uint8(k >> 16);
        auto* sp = reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) +
                                             (i / kWidth) * src->pitch) +
                   i % kWidth;
        auto* dp = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                             (i / kWidth) * dst->pitch) +
                   i % kWidth;
        *sp = SDL_MapRGBA(src->format, s, Uint8(s ^ 0x5a), Uint8(255 - s), a);
        // The screen's top byte set too (its alpha, or the unused byte SDL still mixes).
        *dp = SDL_MapRGB(dst->format, d, Uint8(d * 7), Uint8(d ^ 0xa5)) | Uint32(Uint8(d * 3 + s))
                                                                              << 24;
    }
}

TEST(PixelRowsTest, LandWhatSdlsBlitDoesForEveryAlphaAndValue) {
    for (Uint32 from : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888})
        for (Uint32 to : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
            for (bool blend : {true, false}) {
                SCOPED_TRACE(std::string(SDL_GetPixelFormatName(from)) + " onto " +
                             SDL_GetPixelFormatName(to) + (blend ? ", blended" : ", copied"));
                RowFunction row = blend ? BlendRow(LayoutOf(from), LayoutOf(to))
                                        : CopyRow(LayoutOf(from), LayoutOf(to));
                ASSERT_NE(row, nullptr);
                SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, from);
                SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, to);
                SDL_Surface* got = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, to);
                ASSERT_TRUE(src && want && got);
                Fill(src, want);
                SDL_BlitSurface(want, nullptr, got, nullptr);  // the same screen, twice
                SDL_SetSurfaceBlendMode(want, SDL_BLENDMODE_NONE);
                SDL_SetSurfaceBlendMode(src, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                ASSERT_EQ(SDL_BlitSurface(src, nullptr, want, nullptr), 0);
                RowFunction opaque = blend ? BlendOpaqueRow(LayoutOf(from), LayoutOf(to)) : row;
                ASSERT_NE(opaque, nullptr);
                for (int y = 0; y < kHeight; ++y) {
                    const auto* in = reinterpret_cast<const uint32_t*>(
                        static_cast<Uint8*>(src->pixels) + y * src->pitch);
                    auto* out = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(got->pixels) +
                                                            y * got->pitch);
                    if (y % 2 == 0) {
                        row(in, out, kWidth);
                        continue;
                    }
                    // Every other row by runs, as the screen copies go: see-through pixels
                    // skipped, opaque ones through the opaque row.
                    for (int x = 0; x < kWidth;) {
                        const uint32_t a = in[x] >> 24;
                        int end = x + 1;
                        while (end < kWidth && (in[end] >> 24 == 0) == (a == 0) &&
                               (in[end] >> 24 == 255) == (a == 255))
                            ++end;
                        if (!blend || a != 0) (a == 255 ? opaque : row)(in + x, out + x, end - x);
                        x = end;
                    }
                }
                size_t differ = 0;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        const Uint32 w = reinterpret_cast<Uint32*>(
                            static_cast<Uint8*>(want->pixels) + y * want->pitch)[x];
                        const Uint32 g = reinterpret_cast<Uint32*>(
                            static_cast<Uint8*>(got->pixels) + y * got->pitch)[x];
                        if (w != g && differ++ == 0)
                            ADD_FAILURE() << "first at x " << x << ", y " << y << ": SDL "
                                          << std::hex << w << ", ours " << g;
                    }
                EXPECT_EQ(differ, 0u);
                SDL_FreeSurface(src);
                SDL_FreeSurface(want);
                SDL_FreeSurface(got);
            }
}

TEST(PixelRowsTest, LeavesToSdlWhatItDoesNotKnow) {
    EXPECT_EQ(BlendRow(PixelLayout::Xrgb, PixelLayout::Argb), nullptr);  // no alpha to blend by
    EXPECT_EQ(BlendRow(PixelLayout::Argb, PixelLayout::Abgr), nullptr);
    EXPECT_EQ(CopyRow(PixelLayout::Xrgb, PixelLayout::Argb), nullptr);
    EXPECT_EQ(CopyRow(PixelLayout::Other, PixelLayout::Argb), nullptr);
    EXPECT_EQ(LayoutOf(SDL_PIXELFORMAT_RGB565), PixelLayout::Other);
}

}  // namespace
