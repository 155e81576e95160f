/*
 * Flattens the object trees of the active and persistent scenes into a list of renderers, then
 * puts it in drawing order. Collect must come before SortForDrawing: it empties the list and
 * stores the step fraction that Walk reads while it carries each parent's transform and depth down
 * to the children. Visibility builds its own rectangles from Affine::Local and Bounds, so a change
 * to the arithmetic here changes what counts as seen too.
 */
#include "engine/render/WorldDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

Affine Affine::Local(const Object& o) {
    Vec2 s = o.LocalScale();
    Vec3 p = o.LocalPosition();
    float r = o.LocalRotation();
    float cs = 1, sn = 0;
    if (r != 0) {
        // Skipped at zero rotation, so b and c stay exactly zero and Bounds can take its short
        // path.
        cs = std::cos(r * kDegToRad);
        sn = std::sin(r * kDegToRad);
    }
    // (a, b) is where the object's x axis lands and (c, d) its y axis: 90 degrees with scale (2,
    // 1) gives about (0, 2) and (-1, 0).
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

namespace {
// Faster than anything in a level moves (bullets fly 12 units a second, 0.24 a step).
constexpr float kTeleportPerStep = 1.5f;
}  // namespace

Vec3 DrawnLocalPosition(const Object& o, float stepFraction) {
    Vec3 now = o.LocalPosition();
    if (stepFraction >= 1 || !o.MovedInLatestStep()) return now;
    Vec3 before = o.LocalPositionBeforeStep();
    Vec3 d = now - before;
    // Measured in the parent's units and without depth, so a jump in z alone is still blended.
    if (d.xy().Length() > kTeleportPerStep) return now;
    // The share of the step to take back. From x = 2 to 2.24 at fraction 0.25, back is 0.75 and
    // the result 2.24 - 0.18 = 2.06. A negative fraction counts as 0, the position before the
    // step.
    float back = 1 - std::max(stepFraction, 0.0f);
    return {now.x - d.x * back, now.y - d.y * back, now.z - d.z * back};
}

// Only the translation is blended; rotation and scale are the object's current ones.
Affine Affine::Drawn(const Object& o, float stepFraction) {
    Affine a = Local(o);
    if (stepFraction < 1 && o.MovedInLatestStep()) {
        Vec3 p = DrawnLocalPosition(o, stepFraction);
        a.tx = p.x;
        a.ty = p.y;
    }
    return a;
}

Vec2 DrawnWorldPosition(const Object& o, float stepFraction) {
    // The object's own rotation and scale don't move its origin, so only its parents' maps are
    // applied, nearest first.
    Vec2 p = DrawnLocalPosition(o, stepFraction).xy();
    for (const Object* parent = o.Parent(); parent; parent = parent->Parent())
        p = Affine::Drawn(*parent, stepFraction).Apply(p);
    return p;
}

Rect WorldDrawList::Bounds(const Affine& t, const Rect& local) {
    if (t.b == 0 && t.c == 0) {
        // Neither rotated nor sheared (nearly every renderer): two corners settle it, with
        // the same sums as the general case below.
        float x0 = t.a * local.x + t.tx, x1 = t.a * (local.x + local.width) + t.tx;
        float y0 = t.d * local.y + t.ty, y1 = t.d * (local.y + local.height) + t.ty;
        // A negative scale swaps the ends: a = -1, tx = 5 over local x 0 to 2 gives 5 and 3, so
        // the left edge is 3.
        float lx = std::min(x0, x1), hx = std::max(x0, x1);
        float ly = std::min(y0, y1), hy = std::max(y0, y1);
        return {lx, ly, hx - lx, hy - ly};
    }
    Vec2 corners[] = {{local.x, local.y},
                      {local.x + local.width, local.y},
                      {local.x + local.width, local.y + local.height},
                      {local.x, local.y + local.height}};
    // Starts from a real corner, not zero, which would stretch the rectangle to the world's
    // origin.
    Vec2 lo = t.Apply(corners[0]), hi = lo;
    for (Vec2 c : corners) {
        Vec2 p = t.Apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void WorldDrawList::Collect(Runtime& runtime, float stepFraction) {
    items_.clear();
    stepFraction_ = stepFraction;
    for (Scene* scene : {runtime.ActiveScene(), runtime.PersistentScene()}) {
        if (!scene) continue;
        for (auto& root : scene->Roots()) Walk(root.get(), Affine{}, 0);
    }
}

uint8_t WorldDrawList::KindOf(Component* c) {
    auto type = static_cast<size_t>(c->DynamicType());
    // New places hold 0, not asked yet, so the casts run once per class. The reference below is
    // taken after the resize, which may move the table.
    if (type >= kinds_.size()) kinds_.resize(type + 1, 0);
    uint8_t& k = kinds_[type];
    if (!k) k = ComponentCast<SpriteRenderer>(c) ? 1 : ComponentCast<QuadRenderer>(c) ? 2 : 3;
    return k;
}

void WorldDrawList::Walk(Object* o, const Affine& parent, float parentZ) {
    // Returning here leaves out the whole subtree, not just this object.
    if (o->Removed() || !o->ActiveInHierarchy()) return;
    Affine world =
        parent * (stepFraction_ < 1 ? Affine::Drawn(*o, stepFraction_) : Affine::Local(*o));
    // Depths simply add up, untouched by scale, rotation or the step fraction: a child at -0.5
    // under a parent at 2 lies at 1.5.
    float z = parentZ + o->LocalPosition().z;
    const auto& components = o->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // Most components draw nothing: their class says so before anything else is asked.
        uint8_t kind = KindOf(c);
        if (kind == 3 || c->Removed() || !c->ActiveAndEnabled()) continue;
        // The low 8 bits hold the component's index, capped so it can't spill into the id: id 3,
        // index 2 gives 770. Visibility::Update builds its key the same way.
        uint64_t creation = o->Id() << 8 | std::min<size_t>(i, 255);
        if (kind == 1)
            AddSprite(ComponentCast<SpriteRenderer>(c), world, z, creation);
        else
            AddQuad(ComponentCast<QuadRenderer>(c), world, z, creation);
    }
    const auto& children = o->Children();
    for (size_t i = 0; i < children.size(); ++i) Walk(children[i].get(), world, z);
}

void WorldDrawList::AddSprite(SpriteRenderer* r, const Affine& world, float z, uint64_t creation) {
    const Sprite* sprite = r->GetSprite();
    if (!sprite) return;  // nothing to show, never visible
    Vec2 size = sprite->WorldSize();
    // A copy, so the flips stay with this item and don't reach the object's other renderers or
    // children.
    Affine t = world;
    // The renderer's own flips mirror the sprite about its pivot, like a negative scale.
    if (r->FlipX()) t.a = -t.a, t.b = -t.b;
    if (r->FlipY()) t.c = -t.c, t.d = -t.d;
    // The pivot is a fraction of the size and lands on the object's origin: size (2, 1) with pivot
    // (0.5, 0) gives {-1, 0, 2, 1}.
    Rect local{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
    items_.push_back({WorldItem::Kind::Sprite, r, r->SortingOrder(), z, creation, t, local,
                      Bounds(t, local), &r->Seen()});
}

void WorldDrawList::AddQuad(QuadRenderer* r, const Affine& world, float z, uint64_t creation) {
    Vec2 size = r->Size();
    // Centred on the object's origin.
    Rect local{-size.x / 2, -size.y / 2, size.x, size.y};
    items_.push_back({WorldItem::Kind::Quad, r, r->SortingOrder(), z, creation, world, local,
                      Bounds(world, local), &r->Seen()});
}

void WorldDrawList::SortForDrawing() {
    std::sort(items_.begin(), items_.end(), [](const WorldItem& x, const WorldItem& y) {
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        // Depth only decides within one sortingOrder: z 5 is drawn before z 1, but an item of a
        // higher order covers both.
        if (x.z != y.z) return x.z > y.z;
        return x.creation < y.creation;
    });
}

}  // namespace eng
