#pragma once
// Draws one sprite at its object's transform: tinted, optionally mirrored, ordered among other
// renderers by sortingOrder (higher in front). Only data; the drawing subsystem reads it, and an
// Animator on the same object sets its sprite from the current frame. Enabled() is its drawn
// switch.
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/render/Visibility.h"

namespace eng {

struct Sprite;
template <class T>
class TypeTable;

class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    static void Describe(TypeTable<SpriteRenderer>& t);

    const Sprite* GetSprite() const { return sprite; }
    void SetSprite(const Sprite* s) { sprite = s; }
    /// Tint multiplied with the texture; alpha 0 is invisible.
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    bool FlipX() const { return flipX; }
    void SetFlipX(bool flip) { flipX = flip; }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool flip) { flipY = flip; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    /// Mirrored as drawn: the renderer's own flip combined with a negative world scale.
    bool DrawnFlipX() const;
    bool DrawnFlipY() const;
    /// Size in world units under the object's world scale (always positive).
    Vec2 WorldSize() const;
    /// World rectangle that holds the drawn sprite (pivot on the object's position, world scale,
    /// flips and rotation). Empty, at the position, without a sprite.
    Rect WorldBounds() const;

    /// What the visibility pass last found (kept here so that the pass needs no lookups).
    VisibilityMark& Seen() const { return seen_; }

private:
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    mutable VisibilityMark seen_;
};

}  // namespace eng
