#pragma once
// A textured rectangle in the world: a backdrop layer, a cloud band. The texture repeats: tiling
// is how many copies span the rectangle, and the material's texture offset shifts the picture
// along the surface, wrapping round, so scrolling the offset scrolls an endless picture.
//
// The rectangle is size world units, centred on the object's position, under the object's
// scale and rotation; a negative scale mirrors it. Enabled() is its drawn switch.
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/render/Visibility.h"

namespace eng {

class Texture;
template <class T>
class TypeTable;

class QuadRenderer : public Component {
public:
    QuadRenderer();
    ~QuadRenderer() override;

    const Texture* GetTexture() const { return texture; }
    void SetTexture(const Texture* t) { texture = t; }
    /// World units at scale 1.
    Vec2 Size() const { return size; }
    void SetSize(Vec2 s) { size = s; }
    /// Copies of the texture across the rectangle on each axis.
    Vec2 Tiling() const { return tiling; }
    void SetTiling(Vec2 t) { tiling = t; }
    /// The material's texture offset in texture widths and heights; only its fraction matters.
    Vec2 TextureOffset() const { return textureOffset; }
    void SetTextureOffset(Vec2 offset) { textureOffset = offset; }
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    static void Describe(TypeTable<QuadRenderer>& t);

    /// What the visibility pass last found (kept here so that the pass needs no lookups).
    VisibilityMark& Seen() const { return seen_; }

private:
    const Texture* texture = nullptr;
    Vec2 size{1, 1};
    Vec2 tiling{1, 1};
    Vec2 textureOffset;
    Color color = Color::White();
    int sortingOrder = 0;
    mutable VisibilityMark seen_;
};

}  // namespace eng
