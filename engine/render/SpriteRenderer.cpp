/*
 * Works out how a sprite lies in the world from its object's transform, and keeps the renderer
 * listed for the visibility pass throughout its lifetime. WorldBounds builds on WorldSize and the
 * drawn flips, so size, mirroring and bounds agree.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"

namespace eng {

SpriteRenderer::SpriteRenderer() {
    RendererList::Join(this, seen_, RendererList::Kind::Sprite);
}

// Leaves through the same mark it joined with, so the list keeps no entry for a destroyed
// renderer.
SpriteRenderer::~SpriteRenderer() {
    RendererList::Leave(seen_);
}

void SpriteRenderer::Describe(TypeTable<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder, kSortingOrderRange);
}

bool SpriteRenderer::DrawnFlipX() const {
    Object* o = GetObject();
    // Works as an exclusive or: flipX with a scale of -1 cancels out and draws unmirrored.
    return flipX != (o && o->LossyScale().x < 0);
}

bool SpriteRenderer::DrawnFlipY() const {
    Object* o = GetObject();
    return flipY != (o && o->LossyScale().y < 0);
}

Vec2 SpriteRenderer::WorldSize() const {
    if (!sprite) return {};
    Vec2 size = sprite->WorldSize();
    Vec2 scale = GetObject() ? GetObject()->LossyScale() : Vec2::One();
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

Rect SpriteRenderer::WorldBounds() const {
    Object* o = GetObject();
    Vec2 position = o ? o->Position().xy() : Vec2{};
    if (!sprite) return {position.x, position.y, 0, 0};
    // Mirroring turns the sprite about its pivot, so the pivot moves to the other side.
    Vec2 size = WorldSize();
    // With pivot 0.25 and width 4 the sprite spans -1 to 3 around the position; mirrored, px is
    // 0.75 and it spans -3 to 1.
    float px = DrawnFlipX() ? 1 - sprite->pivot.x : sprite->pivot.x;
    float py = DrawnFlipY() ? 1 - sprite->pivot.y : sprite->pivot.y;
    Vec2 lo{-px * size.x, -py * size.y};
    Vec2 hi{(1 - px) * size.x, (1 - py) * size.y};
    float rotation = o ? o->Rotation() : 0;
    if (rotation == 0) return {position.x + lo.x, position.y + lo.y, size.x, size.y};
    Vec2 corners[] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    // Starting from a real corner, not zero, keeps the box tight; a quarter turn makes a 2 x 1
    // sprite's box 1 x 2.
    Vec2 min = position + Rotate(corners[0], rotation), max = min;
    for (Vec2 c : corners) {
        Vec2 p = position + Rotate(c, rotation);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

}  // namespace eng
