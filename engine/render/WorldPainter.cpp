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

// A quad's texels along one axis: first to last, counted from the start of its first copy.
struct TexelSpan {
    int first = 0, last = 0;
    int from = 0, to = 0;  // the part to cut into pieces

    static TexelSpan Of(float start, float span, int size) {
        int first = Round(start * size), last = std::max(Round((start + span) * size), first);
        return {first, last, first, last};
    }
    void Clip(int lo, int hi) {
        from = std::clamp(lo, first, last);
        to = std::clamp(hi, from, last);
    }
    /// Cut positions: the part's ends and where copies of the texture meet between them. Past
    /// kMaxPieces the rest is left undrawn; a last piece never spans several copies.
    void Cuts(int size, std::vector<int>& cuts) const {
        if (to <= from) return;
        cuts.push_back(from);
        for (int k = (from / size + 1) * size; k < to; k += size) {
            if (cuts.size() > kMaxPieces) return;
            cuts.push_back(k);
        }
        cuts.push_back(to);
    }
};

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
    const Texture& texture = *q->GetTexture();
    Placement whole = Placement::Of(item.transform, l, map);
    // One copy of the texture on screen; on the software renderer it is scaled once to that
    // size and the pieces are cut from the scaled copy, so they draw at their own size. A
    // large picture drawn only so lets its own texture go, and has it made again for a copy
    // at a new size.
    int cw = Round(whole.w / tiling.x), ch = Round(whole.h / tiling.y);
    bool upright = Upright(whole.degrees) && !whole.flip;
    TextureRef source;
    if (upright && blitter_.Software()) {
        TextureRef picture = textures_.ForCopies(texture);
        TextureRef scaled = blitter_.ScaledWhole(picture, cw, ch);
        if (!scaled && picture.Shed()) {
            picture = textures_.Restored(texture);
            scaled = blitter_.ScaledWhole(picture, cw, ch);
        }
        if (scaled && scaled.texture != picture.texture) {
            source = scaled;
            textures_.Shed(texture);
        }
    }
    if (!source) source = textures_.Get(texture);
    if (!source) return;
    int texW = source.width, texH = source.height;
    bool exact = upright && blitter_.Software() && texW == cw && texH == ch;
    int left = Round(whole.x), top = Round(whole.y);

    // Texture space: u to the right, v up, one copy per unit; the offset only counts modulo 1.
    // Each piece lies within one copy of the texture (textures clamp at their edges), cut at
    // whole texels so that pieces meet without seams.
    Vec2 offset = q->TextureOffset();
    float uStart = offset.x - std::floor(offset.x), vStart = offset.y - std::floor(offset.y);
    TexelSpan alongU = TexelSpan::Of(uStart, tiling.x, texW);
    TexelSpan alongV = TexelSpan::Of(vStart, tiling.y, texH);
    float totalU = float(alongU.last - alongU.first), totalV = float(alongV.last - alongV.first);
    if (totalU <= 0 || totalV <= 0) return;
    // A long strip (a level's floor) is cut only where the screen shows it; a turned or
    // mirrored quad is cut whole.
    if (upright) {
        float perU = whole.w / totalU, perV = whole.h / totalV;
        if (perU > 0)
            alongU.Clip(alongU.first + int(std::floor(-whole.x / perU)) - 1,
                        alongU.first + int(std::ceil((map.screen.x - whole.x) / perU)) + 1);
        // v runs up while the screen's rows run down: the quad's top is its last texel.
        if (perV > 0)
            alongV.Clip(alongV.last - int(std::ceil((map.screen.y - whole.y) / perV)) - 1,
                        alongV.last - int(std::floor(-whole.y / perV)) + 1);
    }
    std::vector<int> us, vs;
    alongU.Cuts(texW, us);
    alongV.Cuts(texH, vs);
    if (us.size() < 2 || vs.size() < 2) return;
    const int uBase = alongU.first, vTop = alongV.last;
    for (size_t j = 0; j + 1 < vs.size(); ++j) {
        for (size_t i = 0; i + 1 < us.size(); ++i) {
            int u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
            if (u1 <= u0 || v1 <= v0) continue;
            // The piece in object space (v up), then its texels (rows down, within one copy).
            Rect piece{l.x + (u0 - uBase) / totalU * l.width,
                       l.y + (v0 - alongV.first) / totalV * l.height, (u1 - u0) / totalU * l.width,
                       (v1 - v0) / totalV * l.height};
            int ku = u0 / texW * texW, kv = v0 / texH * texH;
            TexelRect src{u0 - ku, texH - (v1 - kv), u1 - u0, v1 - v0};
            if (exact) {
                // Whole pixels from the quad's corner: each piece at exactly its texels' size.
                blitter_.Draw(source, src, float(left + u0 - uBase), float(top + vTop - v1),
                              float(u1 - u0), float(v1 - v0), 0, false, q->GetColor());
                continue;
            }
            Placement p = Placement::Of(item.transform, piece, map);
            blitter_.Draw(source, src, p.x, p.y, p.w, p.h, p.degrees, p.flip, q->GetColor());
        }
    }
}

}  // namespace eng
