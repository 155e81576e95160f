/*
 * Works out where a widget's pivot belongs in its parent's rectangle and keeps the object's
 * transform at that place. The field setters first run Absorb, then change the field, then call
 * Place, which positions this object and goes on to the layouts of its children. writtenLocal_
 * holds the last position written, so its difference from the transform is a move made from
 * outside. Sizes come from the fields and the parent chain on demand, and are kept only while a
 * SizePass is alive.
 */
#include "engine/ui/RectLayout.h"

#include <cmath>
#include <vector>

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Canvas.h"

namespace eng {
namespace {
uint64_t gPassCount = 0;    // walks so far
uint64_t gCurrentPass = 0;  // the walk under way, 0 outside one
uint64_t gEdits = 0;        // Place() calls so far
bool gWroteNan = false;     // some layout has written a position that is not a number

// A disabled or nested canvas gives null here, and its layout then goes by its own fields.
const Canvas* RootCanvasOn(const Object* o) {
    const Canvas* c = o->GetComponent<Canvas>();
    return c && c->Enabled() && c->IsRoot() ? c : nullptr;
}
}  // namespace

uint64_t RectLayout::Edits() {
    return gEdits;
}

bool RectLayout::AnyNanWritten() {
    return gWroteNan;
}

void RectLayout::Write(Vec2 local) {
    writtenLocal_ = local;
    // The flag is never cleared, so one such write counts until the program ends.
    if (std::isnan(local.x) || std::isnan(local.y)) gWroteNan = true;
}

void RectLayout::Describe(TypeTable<RectLayout>& t) {
    t.Field("anchorMin", &RectLayout::anchorMin)
        .Field("anchorMax", &RectLayout::anchorMax)
        .Field("pivot", &RectLayout::pivot)
        .Field("anchoredPosition", &RectLayout::anchoredPosition)
        .Field("sizeDelta", &RectLayout::sizeDelta);
}

// Adds a move that Absorb has not taken in yet, without changing the field: with offset 10,
// written position 60 and the transform now at 65, the result is 15. Before the first placement
// there is no written position to compare with.
Vec2 RectLayout::AnchoredPosition() const {
    if (!placed_ || !GetObject()) return anchoredPosition;
    return anchoredPosition + (GetObject()->LocalPosition().xy() - writtenLocal_);
}

void RectLayout::SetAnchorMin(Vec2 v) {
    Absorb();
    anchorMin = v;
    Place();
}

void RectLayout::SetAnchorMax(Vec2 v) {
    Absorb();
    anchorMax = v;
    Place();
}

void RectLayout::SetAnchors(Vec2 min, Vec2 max) {
    Absorb();
    anchorMin = min;
    anchorMax = max;
    Place();
}

void RectLayout::SetPivot(Vec2 v) {
    Absorb();
    pivot = v;
    Place();
}

void RectLayout::SetAnchoredPosition(Vec2 v) {
    // An outside move has to be taken in before the new offset is stored. Left to the Absorb
    // inside Place, a move of 5 would be added to a new offset of 20 and give 25.
    Absorb();
    anchoredPosition = v;
    Place();
}

void RectLayout::SetSizeDelta(Vec2 v) {
    Absorb();
    sizeDelta = v;
    Place();
}

// Each walk gets a fresh number, so sizes kept by an earlier or outer walk do not match it. The
// destructor puts the outer number back.
RectLayout::SizePass::SizePass() : outer_(gCurrentPass) {
    gCurrentPass = ++gPassCount;
}

RectLayout::SizePass::~SizePass() {
    gCurrentPass = outer_;
}

Vec2 RectLayout::Size() const {
    if (gCurrentPass == 0) return ComputeSize();
    if (sizePass_ != gCurrentPass) {
        sizeInPass_ = ComputeSize();
        sizePass_ = gCurrentPass;
    }
    return sizeInPass_;
}

Vec2 RectLayout::ComputeSize() const {
    if (GetObject()) {
        if (const Canvas* c = RootCanvasOn(GetObject()))
            return Canvas::ScreenSize() / c->ScaleFactor();
    }
    // Anchors at 0.25 and 0.75 in a parent 400 wide span 200; a sizeDelta of 20 makes the width
    // 220.
    Rect parent = ParentRect();
    return {(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
}

void RectLayout::SetSize(Vec2 size) {
    Rect parent = ParentRect();
    SetSizeDelta({size.x - (anchorMax.x - anchorMin.x) * parent.width,
                  size.y - (anchorMax.y - anchorMin.y) * parent.height});
}

Rect RectLayout::LocalRect() const {
    Vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectLayout::ScreenRect() const {
    Rect local = LocalRect();
    if (!GetObject()) return local;
    Vec2 at = GetObject()->Position().xy();
    Vec2 scale = GetObject()->LossyScale();
    Rect r{at.x + local.x * scale.x, at.y + local.y * scale.y, local.width * scale.x,
           local.height * scale.y};
    // A mirrored scale turns the rectangle over; keep it as a plain rectangle.
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

Vec2 RectLayout::WorldPosition() const {
    return GetObject() ? GetObject()->Position().xy() : Vec2{};
}

// Asking for the parent's rectangle asks for its size, which climbs the chain further. The empty
// rectangle at the end makes the anchors add nothing.
Rect RectLayout::ParentRect() const {
    Object* parent = GetObject() ? GetObject()->Parent() : nullptr;
    if (!parent) return {};
    if (auto* layout = parent->GetComponent<RectLayout>()) return layout->LocalRect();
    return {};
}

// For a parent 200 wide with its pivot at 0.5, x starts at -100. Anchors 0.25 and 0.75 lie at -50
// and 50, and a pivot of 1 picks 50.
Vec2 RectLayout::AnchorReference() const {
    Rect p = ParentRect();
    Vec2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

void RectLayout::Absorb() {
    if (!placed_ || !GetObject()) return;
    Vec2 local = GetObject()->LocalPosition().xy();
    if (local == writtenLocal_) return;
    anchoredPosition += local - writtenLocal_;
    // Recording the position keeps the same move from being added again next time.
    Write(local);
}

void RectLayout::PlaceSelf(bool mayBeRootCanvas) {
    Object* o = GetObject();
    if (!o || Removed()) return;
    if (const Canvas* c = mayBeRootCanvas ? RootCanvasOn(o) : nullptr) {
        // A root canvas is the logical screen, whatever its fields say.
        Vec2 screen = Canvas::ScreenSize();
        Vec3 at{screen.x * pivot.x, screen.y * pivot.y, o->Position().z};
        if (!(o->Position() == at)) o->SetPosition(at);
        Vec2 scale{c->ScaleFactor(), c->ScaleFactor()};
        if (!(o->LocalScale() == scale)) o->SetLocalScale(scale);
        // The position was set in world space, so the local one is read back for later comparison.
        Write(o->LocalPosition().xy());
        placed_ = true;
        return;
    }
    Absorb();
    Vec2 target = AnchorReference() + anchoredPosition;
    Vec3 local = o->LocalPosition();
    if (!(local.xy() == target)) o->SetLocalPosition({target, local.z});
    Write(target);
    placed_ = true;
}

void RectLayout::PlaceChildren() {
    Object* o = GetObject();
    if (!o) return;
    for (auto& child : o->Children()) {
        if (child->Removed()) continue;
        for (auto* layout : child->GetComponents<RectLayout>()) layout->Place();
    }
}

void RectLayout::Place() {
    // Children reached through PlaceChildren count too, so one setter can raise this by more than
    // one; compare it for equality only.
    ++gEdits;
    PlaceSelf();
    PlaceChildren();
}

void RectLayout::Awake() {
    Place();
}

}  // namespace eng
