#include "engine/render/WorldPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Object.h"
#include "engine/render/Blitter.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {
namespace {
// More pieces than this means an absurd tiling; drawing stops there rather than stalling.
constexpr int kMaxPieces = 64;

int Round(float v) {
    return static_cast<int>(std::lround(v));
}
}  // namespace

ScreenMap ScreenMap::Of(const Camera& camera) {
    return {camera.GetObject()->Position().xy(), camera.PixelsPerUnit(), Camera::ScreenSize()};
}

Placement Placement::Of(const Affine& t, const Rect& l, const ScreenMap& map) {
    Vec2 ex{t.a, t.b}, ey{t.c, t.d};
    // A mirrored transform is a mirrored picture under an unmirrored one.
    bool flip = t.a * t.d - t.b * t.c < 0;
    if (flip) ex = -ex;
    float w = ex.Length() * l.width * map.pixelsPerUnit;
    float h = ey.Length() * l.height * map.pixelsPerUnit;
    Vec2 c = map.ToSdl(t.Apply({l.x + l.width / 2, l.y + l.height / 2}));
    // Anticlockwise in the world is clockwise on SDL's screen, whose y runs down.
    double degrees = ex.x == 0 && ex.y == 0 ? 0 : -std::atan2(ex.y, ex.x) * kRadToDeg;
    return {c.x - w / 2, c.y - h / 2, w, h, degrees, flip};
}

void WorldPainter::Draw(const std::vector<WorldItem>& items, const ScreenMap& map,
                        const Rect& view) {
    for (const WorldItem& item : items) {
        if (!view.Overlaps(item.bounds)) continue;
        if (item.kind == WorldItem::Kind::Sprite)
            DrawSprite(item, map);
        else
            DrawQuad(item, map);
    }
}

void WorldPainter::DrawSprite(const WorldItem& item, const ScreenMap& map) {
    auto* r = static_cast<SpriteRenderer*>(item.renderer);
    const Sprite* sprite = r->GetSprite();
    TextureRef picture = textures_.Get(sprite->texture);
    if (!picture) return;
    // The sprite's rectangle as fractions of its image, applied to the texture drawn (the
    // checkerboard stands in at its own size).
    float tw = sprite->textureWidth > 0 ? float(sprite->textureWidth) : float(picture.width);
    float th = sprite->textureHeight > 0 ? float(sprite->textureHeight) : float(picture.height);
    const PixelRect& px = sprite->rect;
    float sx = picture.width / tw, sy = picture.height / th;
    TexelRect src{Round(px.x * sx), Round(px.y * sy), Round(px.width * sx), Round(px.height * sy)};
    Placement p = Placement::Of(item.transform, item.local, map);
    blitter_.Draw(picture, src, p.x, p.y, p.w, p.h, p.degrees, p.flip, r->GetColor());
}

void WorldPainter::DrawQuad(const WorldItem& item, const ScreenMap& map) {
    auto* q = static_cast<QuadRenderer*>(item.renderer);
    Vec2 tiling = q->Tiling();
    if (tiling.x <= 0 || tiling.y <= 0) return;
    const Rect& l = item.local;
    if (!q->GetTexture()) {
        Placement p = Placement::Of(item.transform, l, map);
        blitter_.Draw(blitter_.White(), {0, 0, 1, 1}, p.x, p.y, p.w, p.h, p.degrees, false,
                      q->GetColor());
        return;
    }
    TextureRef picture = textures_.Get(*q->GetTexture());
    if (!picture) return;
    Placement whole = Placement::Of(item.transform, l, map);
    // One copy of the texture on screen; on the software renderer it is scaled once to that
    // size and the pieces are cut from the scaled copy, so they draw at their own size.
    int cw = Round(whole.w / tiling.x), ch = Round(whole.h / tiling.y);
    bool upright = Upright(whole.degrees) && !whole.flip;
    TextureRef source = picture;
    if (upright)
        if (TextureRef scaled = blitter_.ScaledWhole(picture, cw, ch)) source = scaled;
    int texW = source.width, texH = source.height;
    bool exact = upright && blitter_.Software() && texW == cw && texH == ch;
    int left = Round(whole.x), top = Round(whole.y);

    // Texture space: u to the right, v up, one copy per unit; the offset only counts modulo 1.
    // Each piece lies within one copy of the texture (textures clamp at their edges), cut at
    // whole texels so that pieces meet without seams.
    Vec2 offset = q->TextureOffset();
    float uStart = offset.x - std::floor(offset.x), vStart = offset.y - std::floor(offset.y);
    auto texelsAlong = [](float start, float span, int size, std::vector<int>& cuts) {
        // Cut positions in texels from the start of the span, and where copies meet.
        int first = Round(start * size), last = Round((start + span) * size);
        cuts.push_back(first);
        for (int k = (first / size + 1) * size; k < last && cuts.size() < kMaxPieces; k += size)
            cuts.push_back(k);
        cuts.push_back(std::max(last, first));
    };
    std::vector<int> us, vs;
    texelsAlong(uStart, tiling.x, texW, us);
    texelsAlong(vStart, tiling.y, texH, vs);
    float totalU = float(us.back() - us.front()), totalV = float(vs.back() - vs.front());
    if (totalU <= 0 || totalV <= 0) return;
    for (size_t j = 0; j + 1 < vs.size(); ++j) {
        for (size_t i = 0; i + 1 < us.size(); ++i) {
            int u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
            if (u1 <= u0 || v1 <= v0) continue;
            // The piece in object space (v up), then its texels (rows down, within one copy).
            Rect piece{l.x + (u0 - us.front()) / totalU * l.width,
                       l.y + (v0 - vs.front()) / totalV * l.height, (u1 - u0) / totalU * l.width,
                       (v1 - v0) / totalV * l.height};
            int ku = u0 / texW * texW, kv = v0 / texH * texH;
            TexelRect src{u0 - ku, texH - (v1 - kv), u1 - u0, v1 - v0};
            if (exact) {
                // Whole pixels from the quad's corner: each piece at exactly its texels' size.
                blitter_.Draw(source, src, float(left + u0 - us.front()),
                              float(top + vs.back() - v1), float(u1 - u0), float(v1 - v0), 0, false,
                              q->GetColor());
                continue;
            }
            Placement p = Placement::Of(item.transform, piece, map);
            blitter_.Draw(source, src, p.x, p.y, p.w, p.h, p.degrees, p.flip, q->GetColor());
        }
    }
}

}  // namespace eng
