#pragma once
// The world's renderers as one frame sees them: every enabled sprite and quad renderer on an
// active object of the active and persistent scenes, with its world transform, the rectangle it
// covers and the keys it is drawn in order by. Visibility and drawing both read it.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class Component;
class Object;
class Runtime;
class SpriteRenderer;
class QuadRenderer;
struct VisibilityMark;

/// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    /// An object's own position, rotation and scale (scale first, then rotation).
    static Affine Local(const Object& o);
    /// The same with the position where a frame stepFraction of a physics step past the
    /// latest one draws it (see DrawnLocalPosition).
    static Affine Drawn(const Object& o, float stepFraction);
};

/// Where the frame draws an object's local position: what the latest physics step moved lies
/// stepFraction of the way from where it was before that step to where it is, so motion is
/// even whatever the screen's rate. A step that moved it farther than a body could go in one
/// step (a teleport made in a physics step) draws it where it landed.
Vec3 DrawnLocalPosition(const Object& o, float stepFraction);
/// The world position a frame draws an object at, through its parents' drawn positions.
Vec2 DrawnWorldPosition(const Object& o, float stepFraction);

struct WorldItem {
    enum class Kind { Sprite, Quad };
    Kind kind;
    Component* renderer;
    int sortingOrder;
    float z;               ///< world depth; farther (larger) is drawn first
    uint64_t creation;     ///< object creation order, then the component's place on it
    Affine transform;      ///< object space (with the renderer's own flips) to world
    Rect local;            ///< the drawn rectangle in object space
    Rect bounds;           ///< world rectangle holding the drawn rectangle
    VisibilityMark* mark;  ///< the renderer's own visibility standing
};

class WorldDrawList {
public:
    /// Gathers the renderers of both scenes; items are in tree order. With a stepFraction
    /// below 1 the transforms are the drawn ones (DrawnLocalPosition); game logic and
    /// visibility read the objects' own transforms (1).
    void Collect(Runtime& runtime, float stepFraction = 1);
    /// Puts the items in draw order: sortingOrder, then farther z first, then creation order.
    void SortForDrawing();
    const std::vector<WorldItem>& Items() const { return items_; }

    /// The world rectangle covered by the corners of local under transform.
    static Rect Bounds(const Affine& transform, const Rect& local);

private:
    void Walk(Object* object, const Affine& parent, float parentZ);
    void AddSprite(SpriteRenderer* r, const Affine& world, float z, uint64_t creation);
    void AddQuad(QuadRenderer* r, const Affine& world, float z, uint64_t creation);
    /// Whether a component's class is a sprite renderer (1), a quad renderer (2) or neither
    /// (3), by its dynamic type; 0 until asked.
    uint8_t KindOf(Component* c);

    std::vector<WorldItem> items_;
    std::vector<uint8_t> kinds_;
    float stepFraction_ = 1;
};

}  // namespace eng
