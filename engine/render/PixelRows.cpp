#include "engine/render/PixelRows.h"

#include <SDL.h>

#include <cstring>

// The loops below are plain per-pixel code without branches, so that the compiler runs them
// several pixels at a time; each pixel's arithmetic is exactly SDL's.
// On x86-64 Linux with GCC each loop is also built for AVX2 (eight pixels at a time, a full
// 32-bit multiply, a byte shuffle), picked when the processor has it; elsewhere the plain
// build serves.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define RUNNER_ROWS_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define RUNNER_ROWS_CLONES
#endif

namespace eng {
namespace {

inline uint32_t SwapRedBlue(uint32_t p) {
    return (p & 0xff00ff00u) | (p & 0xffu) << 16 | (p >> 16 & 0xffu);
}

// Red and blue the other way round from the screen: SDL mixes red with blue and green alone,
// each as d + (s - d) * a / 256 in 32-bit arithmetic, and the top byte as a + d * (255 - a) / 256.
RUNNER_ROWS_CLONES void BlendSwapped(const uint32_t* __restrict src, uint32_t* __restrict dst,
                                     int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = SwapRedBlue(src[i]), d = dst[i], a = s >> 24;
        const uint32_t drb = d & 0xff00ffu, dg = d & 0xff00u;
        const uint32_t rb = ((((s & 0xff00ffu) - drb) * a >> 8) + drb) & 0xff00ffu;
        const uint32_t g = ((((s & 0xff00u) - dg) * a >> 8) + dg) & 0xff00u;
        const uint32_t top = a + ((d >> 24) * (a ^ 0xffu) >> 8);
        const uint32_t mixed = rb | g | top << 24;
        dst[i] = a == 0 ? d : a == 0xffu ? s : mixed;
    }
}

// Laid out as the screen: SDL mixes each channel as s * a / 256 + d * (255 - a) / 256, the top
// byte with 255 for the source's share.
RUNNER_ROWS_CLONES void BlendSame(const uint32_t* __restrict src, uint32_t* __restrict dst, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i], d = dst[i], a = s >> 24, na = a ^ 0xffu;
        const uint32_t rb =
            ((s & 0xff00ffu) * a >> 8 & 0xff00ffu) + ((d & 0xff00ffu) * na >> 8 & 0xff00ffu);
        const uint32_t g = ((s >> 8 & 0xffu) * a >> 8) + ((d >> 8 & 0xffu) * na >> 8);
        const uint32_t top = (a * 0xffu >> 8) + ((d >> 24) * na >> 8);
        const uint32_t mixed = rb | g << 8 | top << 24;
        dst[i] = a == 0 ? d : a == 0xffu ? s : mixed;
    }
}

void CopySame(const uint32_t* src, uint32_t* dst, int n) {
    std::memcpy(dst, src, static_cast<size_t>(n) * 4);
}

RUNNER_ROWS_CLONES void CopySwapped(const uint32_t* __restrict src, uint32_t* __restrict dst,
                                    int n) {
    for (int i = 0; i < n; ++i) dst[i] = SwapRedBlue(src[i]);
}

// Onto a screen without alpha SDL keeps the screen's unused byte here...
RUNNER_ROWS_CLONES void CopySwappedNoAlpha(const uint32_t* __restrict src, uint32_t* __restrict dst,
                                           int n) {
    for (int i = 0; i < n; ++i) dst[i] = (dst[i] & 0xff000000u) | (SwapRedBlue(src[i]) & 0xffffffu);
}

// ...and clears it here.
RUNNER_ROWS_CLONES void CopyNoAlpha(const uint32_t* __restrict src, uint32_t* __restrict dst,
                                    int n) {
    for (int i = 0; i < n; ++i) dst[i] = src[i] & 0xffffffu;
}

}  // namespace

PixelLayout LayoutOf(uint32_t sdlFormat) {
    switch (sdlFormat) {
        case SDL_PIXELFORMAT_ARGB8888:
            return PixelLayout::Argb;
        case SDL_PIXELFORMAT_RGB888:
            return PixelLayout::Xrgb;
        case SDL_PIXELFORMAT_ABGR8888:
            return PixelLayout::Abgr;
        default:
            return PixelLayout::Other;
    }
}

RowFunction BlendRow(PixelLayout from, PixelLayout to) {
    if (to != PixelLayout::Argb && to != PixelLayout::Xrgb) return nullptr;
    if (from == PixelLayout::Abgr) return BlendSwapped;
    if (from == PixelLayout::Argb) return BlendSame;
    return nullptr;
}

RowFunction BlendOpaqueRow(PixelLayout from, PixelLayout to) {
    if (!BlendRow(from, to)) return nullptr;
    // An opaque pixel replaces the screen's, alpha and all.
    return from == PixelLayout::Abgr ? CopySwapped : CopySame;
}

RowFunction CopyRow(PixelLayout from, PixelLayout to) {
    if (from == PixelLayout::Other || to == PixelLayout::Other) return nullptr;
    if (from == to) return CopySame;
    if (from == PixelLayout::Abgr && to == PixelLayout::Argb) return CopySwapped;
    if (from == PixelLayout::Abgr && to == PixelLayout::Xrgb) return CopySwappedNoAlpha;
    if (from == PixelLayout::Argb && to == PixelLayout::Xrgb) return CopyNoAlpha;
    return nullptr;
}

}  // namespace eng
