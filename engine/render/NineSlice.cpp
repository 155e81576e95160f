/*
 * Cuts source and target into three spans along each axis and pairs them into up to nine pieces.
 * Axis treats each axis alone, so borders can shrink along one and keep their size along the
 * other. Neighbouring pieces share their cut points.
 */
#include "engine/render/NineSlice.h"

#include <algorithm>

namespace eng {
namespace {
// The three spans along one axis, as cut points: source and target.
struct Cuts {
    float s[4], t[4];
};

Cuts Axis(float sourceStart, float sourceSize, float targetStart, float targetSize, float lo,
          float hi, float scale) {
    lo = std::clamp(lo, 0.0f, sourceSize);
    // The first border takes its share before the second, which gets at most what is left, so the
    // two never overlap in the source.
    hi = std::clamp(hi, 0.0f, sourceSize - lo);
    float tlo = lo * scale, thi = hi * scale;
    if (tlo + thi > targetSize && tlo + thi > 0) {
        // At scale 1, borders of 64 and 64 on a target of 96 give fit 0.75: each becomes 48 and
        // the middle span has no size.
        float fit = targetSize / (tlo + thi);
        tlo *= fit;
        thi *= fit;
    }
    return {
        {sourceStart, sourceStart + lo, sourceStart + sourceSize - hi, sourceStart + sourceSize},
        {targetStart, targetStart + tlo, targetStart + targetSize - thi, targetStart + targetSize}};
}
}  // namespace

std::vector<SlicePiece> NineSlice(const Rect& source, const Rect& target, Border border,
                                  float scale) {
    if (border.Empty() || scale <= 0) return {{source, target}};
    // Rows run from the top: the top border comes first along y.
    Cuts x = Axis(source.x, source.width, target.x, target.width, border.left, border.right, scale);
    Cuts y =
        Axis(source.y, source.height, target.y, target.height, border.top, border.bottom, scale);
    std::vector<SlicePiece> pieces;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect s{x.s[i], y.s[j], x.s[i + 1] - x.s[i], y.s[j + 1] - y.s[j]};
            Rect t{x.t[i], y.t[j], x.t[i + 1] - x.t[i], y.t[j + 1] - y.t[j]};
            if (s.width <= 0 || s.height <= 0 || t.width <= 0 || t.height <= 0) continue;
            pieces.push_back({s, t});
        }
    return pieces;
}

}  // namespace eng
