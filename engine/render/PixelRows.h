#pragma once
// Rows of 32-bit pixels copied or blended onto a software screen, landing the same bits as SDL
// 2's own surface blits for the same formats (its blend loops are most of a software frame's
// cost; these are written for the compiler to run several pixels at a time).
//
// Blending follows SDL's per-pixel alpha blit: a see-through source pixel leaves the screen as
// it is, an opaque one replaces it, anything between is mixed. SDL mixes a source whose red
// and blue sit the other way round from the screen's (pictures as decoded) differently from
// one laid out like the screen, and each is matched here.
#include <cstdint>

namespace eng {

/// The 32-bit layouts the rows know (SDL's pixel format names in brackets).
enum class PixelLayout : uint8_t {
    Argb,   // ARGB8888: alpha, red, green, blue from the top byte down
    Xrgb,   // RGB888: as Argb with the top byte unused
    Abgr,   // ABGR8888 (RGBA32 in memory on little-endian machines)
    Other,  // anything else: left to SDL
};

PixelLayout LayoutOf(uint32_t sdlFormat);

/// One row of n pixels from src onto dst.
using RowFunction = void (*)(const uint32_t* src, uint32_t* dst, int n);

/// The row that blends a source of layout from onto a screen of layout to; nullptr for a pair
/// not known here (or a source without alpha).
RowFunction BlendRow(PixelLayout from, PixelLayout to);
/// The row that copies without blending; nullptr for a pair not known here.
RowFunction CopyRow(PixelLayout from, PixelLayout to);
/// What BlendRow lands for a run of wholly opaque pixels, faster; nullptr where BlendRow is.
RowFunction BlendOpaqueRow(PixelLayout from, PixelLayout to);

}  // namespace eng
