#pragma once
// Nine-slice geometry: a picture with a border (its rounded corners and rims) stretched over a
// rectangle of any size. The four corners keep their size, the four edges stretch along their
// own edge only, the centre stretches both ways; so a wide panel keeps round corners and rims
// of even thickness. Where the rectangle is smaller than its two borders together, the
// borders shrink in proportion to fit.
#include <vector>

#include "engine/base/Math.h"

namespace eng {

/// Border widths in pixels of the source picture, from each of its edges.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    constexpr bool operator==(const Border&) const = default;
    /// Scene data: {"left": 64, "bottom": 64, "right": 64, "top": 64}, any left out 0.
    template <class Table>
    static void Describe(Table& t) {
        t.Field("left", &Border::left)
            .Field("bottom", &Border::bottom)
            .Field("right", &Border::right)
            .Field("top", &Border::top);
    }
};

/// One piece: a part of the source (pixels, rows from the top) and where it goes (screen
/// pixels, rows from the top).
struct SlicePiece {
    Rect source;
    Rect target;
};

/// The pieces that draw source (pixels, rows from the top) over target (rows from the top)
/// with that border, at scale screen pixels per source pixel for the corners. Pieces of no
/// size are left out; with an empty border the one piece is the whole picture.
std::vector<SlicePiece> NineSlice(const Rect& source, const Rect& target, Border border,
                                  float scale = 1);

}  // namespace eng
