/*
 * Checks how a picture and its target rectangle are cut into up to nine matching pieces, listed
 * row by row from the top left with y growing downward. The first test compares each source and
 * target in full; the second runs varied borders, scales and sizes, checking the piece count, the
 * first piece and the area covered.
 */
#include <gtest/gtest.h>

#include "engine/render/NineSlice.h"

namespace {
using namespace eng;

void ExpectRect(const Rect& r, Rect e) {
    EXPECT_FLOAT_EQ(r.x, e.x);
    EXPECT_FLOAT_EQ(r.y, e.y);
    EXPECT_FLOAT_EQ(r.width, e.width);
    EXPECT_FLOAT_EQ(r.height, e.height);
}

TEST(NineSliceTest, CornersKeepTheirSizeEdgesStretchOneWayTheCentreBoth) {
    // A 256 x 96 wide button with 40 px borders over a 600 x 120 rectangle at (100, 50).
    auto pieces = NineSlice({0, 0, 256, 96}, {100, 50, 600, 120}, {40, 40, 40, 40});
    // Stops here on a wrong count, since the loop below indexes nine pieces. The middle column
    // takes what the borders leave: 256 - 80 = 176 pixels of source stretched over 600 - 80 = 520.
    ASSERT_EQ(pieces.size(), 9u);
    // Row by row from the top, left to right.
    Rect sources[] = {{0, 0, 40, 40},  {40, 0, 176, 40},  {216, 0, 40, 40},
                      {0, 40, 40, 16}, {40, 40, 176, 16}, {216, 40, 40, 16},
                      {0, 56, 40, 40}, {40, 56, 176, 40}, {216, 56, 40, 40}};
    Rect targets[] = {{100, 50, 40, 40},  {140, 50, 520, 40},  {660, 50, 40, 40},
                      {100, 90, 40, 40},  {140, 90, 520, 40},  {660, 90, 40, 40},
                      {100, 130, 40, 40}, {140, 130, 520, 40}, {660, 130, 40, 40}};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ExpectRect(pieces[i].source, sources[i]);
        ExpectRect(pieces[i].target, targets[i]);
    }
}

TEST(NineSliceTest, ScaleBordersOfEachSideAndTightFits) {
    struct Case {
        const char* what;
        Rect target;
        // Sides run left, bottom, right, top: {10, 20, 30, 40} makes the top left piece 10 wide
        // and 40 high. When opposite borders exceed the target they shrink together: 64 + 64 into
        // 64 gives 32 each, the empty middle column is dropped, and two columns by three rows
        // leave 6 pieces.
        Border border;
        float scale;
        Rect firstTarget;  // the top left piece
        size_t pieces;
    } cases[] = {
        {"scale doubles the corners", {0, 0, 400, 400}, {64, 64, 64, 64}, 2, {0, 0, 128, 128}, 9},
        {"uneven sides", {0, 0, 300, 200}, {10, 20, 30, 40}, 1, {0, 0, 10, 40}, 9},
        {"smaller than both borders: they shrink in proportion",
         {0, 0, 64, 200},
         {64, 64, 64, 64},
         1,
         {0, 0, 32, 64},
         6},
        {"no side borders: three rows", {0, 0, 300, 200}, {0, 16, 0, 16}, 1, {0, 0, 300, 16}, 3},
        {"an empty border is the whole picture", {5, 5, 300, 200}, {}, 1, {5, 5, 300, 200}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pieces = NineSlice({0, 0, 256, 256}, c.target, c.border, c.scale);
        ASSERT_EQ(pieces.size(), c.pieces);
        ExpectRect(pieces.front().target, c.firstTarget);
        // The pieces tile the target exactly.
        float area = 0;
        for (auto& p : pieces) area += p.target.width * p.target.height;
        EXPECT_FLOAT_EQ(area, c.target.width * c.target.height);
        // Equal area alone would not notice pieces shifted as a whole, so the last one must also
        // end at the target's far corner.
        const Rect& last = pieces.back().target;
        EXPECT_FLOAT_EQ(last.x + last.width, c.target.x + c.target.width);
        EXPECT_FLOAT_EQ(last.y + last.height, c.target.y + c.target.height);
    }
}

}  // namespace
