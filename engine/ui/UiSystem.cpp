#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {
// The first object from o upwards with an active, enabled component that handles I.
template <class I>
Object* FindHandler(Object* o) {
    for (; o; o = o->Parent()) {
        if (!o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components())
            if (c->ActiveAndEnabled() && ComponentCast<I>(c.get())) return o;
    }
    return nullptr;
}

// Handler calls so far: a frame in which none ran has not changed the widgets under the pointer.
uint64_t gHandlerCalls = 0;

// Sends an event to every active handler of I on o. Handlers are gathered first and checked
// again before each call, since one may deactivate or remove another.
template <class I, class Fn>
void Execute(Object* o, Fn&& fn) {
    if (!o || o->Removed()) return;
    std::vector<Ref<Component>> handlers;
    for (auto& c : o->Components())
        if (c->ActiveAndEnabled() && ComponentCast<I>(c.get())) handlers.push_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (c && c->ActiveAndEnabled()) {
            ++gHandlerCalls;
            fn(*ComponentCast<I>(c));
        }
    }
}

bool SameBits(Vec2 a, Vec2 b) {
    uint64_t x, y;
    static_assert(sizeof(Vec2) == sizeof(x));
    std::memcpy(&x, &a, sizeof(x));
    std::memcpy(&y, &b, sizeof(y));
    return x == y;
}

bool Contains(const std::vector<Ref<Object>>& chain, const Object* o) {
    for (auto& r : chain)
        if (r.Get() == o) return true;
    return false;
}
}  // namespace

void UiSystem::Run(Phase phase, float) {
    if (phase != Phase::Input) return;
    // Entries are only needed to test pointers: with no event and no pointer that hovers
    // (a mouse, a held finger) this frame, placing the layouts is all there is to do.
    bool pointing = !Input::PointerEvents().empty();
    for (const PointerState& p : pointers_) pointing = pointing || p.id == 0 || p.held;
    Collect(pointing);
    if (!pointing) return;
    const uint64_t calls = gHandlerCalls;
    seen_.clear();
    for (const PointerEvent& e : Input::PointerEvents()) {
        Dispatch(e);
        seen_.push_back(e.id);
        Collect();  // handlers may have shown, hidden or moved widgets
    }
    // A still mouse (or held finger) enters and leaves widgets that appear or vanish under it.
    for (size_t i = 0; i < pointers_.size(); ++i) {
        PointerState& p = pointers_[i];
        if (std::find(seen_.begin(), seen_.end(), p.id) != seen_.end()) continue;
        if (p.id != 0 && !p.held) continue;
        Hover(p, HitObject(p.position));
    }
    // Handlers may have moved, shown or hidden widgets: place the layouts again for the
    // frame's steps. Without a call nothing changed since the walk above.
    if (gHandlerCalls != calls) Collect();
}

void UiSystem::OnSceneChanged(Scene*) {
    // A press does not carry over into another scene; what survived the change is released.
    for (auto& p : pointers_) {
        if (Object* pressed = p.pressed.Get())
            Execute<IPointerUpHandler>(pressed,
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(DataOf(p)); });
        p.pressed.Reset();
        p.dragTarget.Reset();
        p.dragging = false;
        p.eligibleForClick = false;
        std::erase_if(p.hovered, [](const Ref<Object>& r) { return !r; });
    }
}

void UiSystem::Refresh() {
    Collect();
    Tint();
}

namespace {
enum : uint8_t {
    kLayout = 1,
    kGroup = 2,
    kButton = 4,
    kGraphic = 8,
    kKnown = 128,
};
}  // namespace

uint8_t UiSystem::KindsOf(Component* c) {
    auto type = static_cast<size_t>(c->DynamicType());
    if (type >= kinds_.size()) kinds_.resize(type + 1, 0);
    uint8_t& k = kinds_[type];
    if (!k)
        k = kKnown | (ComponentCast<RectLayout>(c) ? kLayout : 0) |
            (ComponentCast<WidgetGroup>(c) ? kGroup : 0) |
            (ComponentCast<Button>(c) ? kButton : 0) | (ComponentCast<Graphic>(c) ? kGraphic : 0);
    return k;
}

void UiSystem::Collect(bool full) {
    RectLayout::SizePass pass;
    // The root canvases and what lies below them only change with the structure of the
    // tree, and their order also with a root's sort order.
    const uint64_t structure = Object::StructureVersion();
    bool rebuild = false;
    bool reorder = structure != builtStructure_;
    for (size_t i = 0; !reorder && i < roots_.size(); ++i)
        reorder = roots_[i]->SortOrder() != rootOrders_[i];
    if (reorder) {
        scratchRoots_ = Canvas::RootsInDrawOrder();
        rebuild = scratchRoots_ != roots_;
        if (rebuild) roots_.swap(scratchRoots_);
        rootOrders_.clear();
        for (Canvas* canvas : roots_) rootOrders_.push_back(canvas->SortOrder());
    }
    if (structure != builtStructure_) {
        rebuild = rebuild || !SameTree();
        builtStructure_ = structure;
    }
    if (rebuild) Rebuild();

    // Placing: a layout stands where it was put unless its transform was moved, or what it
    // hangs on changed (its fields and its parents' sizes are kept in place by the setters;
    // the tree, the screen and the root canvases' scales are checked here). So with those
    // unchanged only the root canvases (whose objects may have been moved) and the objects
    // whose layouts were moved are placed again; a move changes no size, so nothing below
    // them moves.
    const Vec2 screen = Canvas::ScreenSize();
    bool all = rebuild || !placedAll_ || !(placedScreen_ == screen) ||
               placedScales_.size() != roots_.size();
    for (size_t i = 0; !all && i < roots_.size(); ++i)
        all = placedScales_[i] != roots_[i]->ScaleFactor();
    if (all) {
        for (const Placed& p : layouts_)
            if (p.mayBeRootCanvas)
                p.layout->PlaceSelf();
            else
                p.layout->PlaceSelf(false);
        for (Entry& e : entries_) e.kept = false;  // the screen or a canvas' scale may have changed
        placedAll_ = true;
        placedScreen_ = screen;
        placedScales_.clear();
        for (Canvas* canvas : roots_) placedScales_.push_back(canvas->ScaleFactor());
    } else {
        // Most frames nothing was moved: one look at each layout settles it.
        // (Each was placed by the pass after the walk that found it.)
        bool moved = false;
        if (!RectLayout::AnyNanWritten()) {
            // Compared as bits: what differs only as +0 and -0 is looked at again below.
            for (const Watch& w : watched_)
                if (!SameBits(w.object->LocalPosition().xy(), w.layout->writtenLocal_)) {
                    moved = true;
                    break;
                }
        } else {
            for (const Watch& w : watched_)
                if (!(w.object->LocalPosition().xy() == w.layout->writtenLocal_)) {
                    moved = true;
                    break;
                }
        }
        if (!moved)
            for (uint32_t i : rootLayouts_) layouts_[i].layout->PlaceSelf();
        for (size_t i = 0, count = moved ? layouts_.size() : 0; i < count;) {
            const Placed& p = layouts_[i];
            const size_t end = i + p.run;
            if (p.mayBeRootCanvas) {
                for (; i < end; ++i) layouts_[i].layout->PlaceSelf();
                continue;
            }
            // An object's layouts all place its one transform: placed again together, in order.
            const Vec2 local = p.object->LocalPosition().xy();
            bool here = false;
            for (size_t j = i; j < end; ++j) {
                const RectLayout* l = layouts_[j].layout;
                here = here || !l->placed_ || !(local == l->writtenLocal_);
            }
            if (here)
                for (; i < end; ++i) layouts_[i].layout->PlaceSelf(false);
            i = end;
        }
    }
    if (!full) return;

    // The groups each widget draws and takes the pointer with, from its canvas down.
    states_.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        GroupState inherited = n.parent == kNoNode ? GroupState{} : states_[n.parent];
        states_[i] = n.groupCount ? FoldNode(n, inherited) : inherited;
    }
    const uint64_t edits = RectLayout::Edits();
    for (Entry& e : entries_) {
        e.group = states_[e.node];
        // A rectangle follows the object's world transform and the layouts' sizes.
        const uint64_t stamp = e.graphic->GetObject()->WorldStamp();
        if (e.kept && e.stamp == stamp && e.edits == edits) continue;
        e.rect = e.layout->ScreenRect();
        e.kept = true;
        e.stamp = stamp;
        e.edits = edits;
    }
}

GroupState UiSystem::FoldNode(const Node& n, GroupState inherited) const {
    return WidgetGroup::Fold(groups_.data() + n.firstGroup, n.groupCount, inherited);
}

bool UiSystem::SameTree() {
    uint32_t next = 0, part = 0;
    for (Canvas* canvas : roots_) {
        Object* o = canvas->GetObject();
        if (!o || !o->ActiveInHierarchy()) continue;
        if (!SameBelow(o, kNoNode, next, part)) return false;
    }
    return next == nodes_.size() && part == parts_.size();
}

bool UiSystem::SameBelow(Object* o, uint32_t parent, uint32_t& next, uint32_t& part) {
    if (o->Removed() || !o->ActiveInHierarchy()) return true;
    // Only compared, never followed: what the last walk saw may be gone.
    if (next >= nodes_.size()) return false;
    const Node& n = nodes_[next];
    const auto& components = o->Components();
    if (n.object != o || n.parent != parent || n.partCount != components.size()) return false;
    for (auto& c : components) {
        const Part& seen = parts_[part++];
        if (seen.component != c.get() || seen.type != c->DynamicType() ||
            seen.on != c->ActiveAndEnabled())
            return false;
    }
    const uint32_t self = next++;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (!SameBelow(o->Child(i), self, next, part)) return false;
    return true;
}

void UiSystem::Rebuild() {
    nodes_.clear();
    parts_.clear();
    groups_.clear();
    layouts_.clear();
    rootLayouts_.clear();
    watched_.clear();
    entries_.clear();
    buttons_.clear();
    for (Canvas* canvas : roots_) {
        Object* o = canvas->GetObject();
        if (!o || !o->ActiveInHierarchy()) continue;
        Build(o, canvas, kNoNode, false);
    }
}

void UiSystem::Build(Object* o, const Canvas* canvas, uint32_t parent, bool inCanvas) {
    if (o->Removed() || !o->ActiveInHierarchy()) return;
    const uint32_t self = static_cast<uint32_t>(nodes_.size());
    Node n{
        o, parent, static_cast<uint32_t>(parts_.size()), 0, static_cast<uint32_t>(groups_.size()),
        0, 0};
    // Layouts first, then groups and buttons, then the graphics, as each needs what the one
    // before settled.
    RectLayout* firstLayout = nullptr;
    const size_t firstPlaced = layouts_.size();
    for (auto& c : o->Components()) {
        parts_.push_back({c.get(), c->DynamicType(), c->ActiveAndEnabled()});
        uint8_t k = KindsOf(c.get());
        n.kinds |= k;
        if (k & kGroup)
            if (auto* g = ComponentCast<WidgetGroup>(c.get()); !g->Removed()) groups_.push_back(g);
        if (!(k & kLayout)) continue;
        auto* layout = ComponentCast<RectLayout>(c.get());
        if (layout->Removed()) continue;
        if (!firstLayout) firstLayout = layout;
        // Below a live root canvas nothing is a root canvas itself.
        if (!inCanvas)
            rootLayouts_.push_back(static_cast<uint32_t>(layouts_.size()));
        else
            watched_.push_back({o, layout});
        layouts_.push_back({layout, o, 0, !inCanvas});
    }
    if (layouts_.size() > firstPlaced)
        layouts_[firstPlaced].run = static_cast<uint32_t>(layouts_.size() - firstPlaced);
    n.partCount = static_cast<uint32_t>(parts_.size()) - n.firstPart;
    n.groupCount = static_cast<uint32_t>(groups_.size()) - n.firstGroup;
    nodes_.push_back(n);
    if (n.kinds & kButton)
        for (auto& c : o->Components())
            if (KindsOf(c.get()) & kButton)
                buttons_.push_back({ComponentCast<Button>(c.get()), self});
    if ((n.kinds & kGraphic) && firstLayout)
        for (auto& c : o->Components()) {
            if (!(KindsOf(c.get()) & kGraphic)) continue;
            auto* graphic = ComponentCast<Graphic>(c.get());
            if (graphic->ActiveAndEnabled())
                entries_.push_back({graphic, canvas, firstLayout, self, {}, {}});
        }
    bool below = canvas->Enabled() && !canvas->Removed();
    // Index loop over a live list: nothing below adds children, but stay safe if it does.
    for (size_t i = 0; i < o->ChildCount(); ++i) Build(o->Child(i), canvas, self, below);
}

void UiSystem::Tint() {
    // inherited for the drawing; above counts every group up to the scene root, which is what
    // buttons are interactable by.
    states_.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        GroupState above;
        if (n.parent != kNoNode)
            above = states_[n.parent];
        else if (Object* up = n.object->Parent())
            above = WidgetGroup::Effective(up);
        states_[i] = n.groupCount ? FoldNode(n, above) : above;
    }
    for (const Tinted& t : buttons_)
        if (t.button->ActiveAndEnabled()) t.button->UpdateTint(states_[t.node].interactable);
}

Object* UiSystem::HitObject(Vec2 screen) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const Entry& e = *it;
        if (!e.group.blocksInput || !e.graphic->RaycastTarget()) continue;
        if (!e.rect.Contains(screen)) continue;
        return e.graphic->GetObject();
    }
    return nullptr;
}

Graphic* UiSystem::Raycast(Vec2 screen) {
    Collect();
    Object* hit = HitObject(screen);
    if (!hit) return nullptr;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->graphic->GetObject() == hit && it->group.blocksInput &&
            it->graphic->RaycastTarget() && it->rect.Contains(screen))
            return it->graphic;
    return nullptr;
}

Vec2 UiSystem::PointerPosition() const {
    return Input::PointerPosition();
}

UiSystem::PointerState& UiSystem::StateFor(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

PointerData UiSystem::DataOf(const PointerState& p, Vec2 delta) const {
    return {p.id, p.position, delta, p.pressPosition, p.held};
}

void UiSystem::Dispatch(const PointerEvent& e) {
    bool fresh = std::none_of(pointers_.begin(), pointers_.end(),
                              [&](const PointerState& p) { return p.id == e.id; });
    PointerState& p = StateFor(e.id);
    Vec2 delta = fresh ? Vec2{} : e.screen - p.position;
    p.position = e.screen;
    Object* hit = HitObject(e.screen);
    Ref<Object> hitRef(hit);
    switch (e.phase) {
        case PointerPhase::Move:
            if (p.id == 0 || p.held) Hover(p, hit);
            if (p.held) DragMove(p, delta);
            break;
        case PointerPhase::Down:
            if (p.held) {  // a lost release: end the old press, without a click
                p.eligibleForClick = false;
                Release(p, hit);
            }
            p.held = true;
            Hover(p, hit);
            Collect();
            Press(p, HitObject(e.screen));
            break;
        case PointerPhase::Up:
            Release(p, hitRef.Get());
            p.held = false;
            if (p.id != 0) {
                // A lifted finger leaves everything it was on and is forgotten.
                Hover(p, nullptr);
                int id = p.id;
                std::erase_if(pointers_, [id](const PointerState& s) { return s.id == id; });
            } else {
                Collect();
                Hover(p, HitObject(e.screen));
            }
            break;
    }
}

void UiSystem::Hover(PointerState& p, Object* hit) {
    // Still over the very same objects (a finger held in place): nobody enters or leaves.
    {
        size_t i = 0;
        Object* o = hit;
        for (; o && i < p.hovered.size() && p.hovered[i].Get() == o; o = o->Parent()) ++i;
        if (!o && i == p.hovered.size()) return;
    }
    std::vector<Ref<Object>> chain;
    for (Object* o = hit; o; o = o->Parent()) chain.push_back(o);
    std::vector<Ref<Object>> old = std::move(p.hovered);
    p.hovered = chain;
    PointerData data = DataOf(p);
    // Leaving first, deepest first; then entering, deepest first.
    for (auto& r : old)
        if (Object* o = r.Get(); o && !Contains(chain, o))
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    for (auto& r : chain)
        if (Object* o = r.Get(); o && !Contains(old, o))
            Execute<IPointerEnterHandler>(o,
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void UiSystem::Press(PointerState& p, Object* hit) {
    p.pressPosition = p.position;
    p.dragging = false;
    p.eligibleForClick = true;
    p.dragTarget = hit ? FindHandler<IDragHandler>(hit) : nullptr;
    Object* pressed = hit ? FindHandler<IPointerDownHandler>(hit) : nullptr;
    if (pressed) {
        p.pressed = pressed;
        PointerData data = DataOf(p);
        Execute<IPointerDownHandler>(pressed,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        // Nothing handles the press itself; a click can still land on a click handler.
        p.pressed = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr;
    }
}

void UiSystem::Release(PointerState& p, Object* hit) {
    Ref<Object> hitRef(hit);
    PointerData data = DataOf(p);
    if (Object* pressed = p.pressed.Get()) {
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        Object* clickTarget = hitRef ? FindHandler<IPointerClickHandler>(hitRef.Get()) : nullptr;
        if (p.eligibleForClick && clickTarget && clickTarget == p.pressed.Get())
            Execute<IPointerClickHandler>(clickTarget,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    p.pressed.Reset();
    p.dragTarget.Reset();
    p.dragging = false;
    p.eligibleForClick = false;
}

void UiSystem::DragMove(PointerState& p, Vec2 delta) {
    Object* target = p.dragTarget.Get();
    if (!target) return;
    if (!p.dragging) {
        bool threshold = true;
        Execute<IDragHandler>(
            target, [&](IDragHandler& h) { threshold = threshold && h.UsesDragThreshold(); });
        if (threshold && Distance(p.position, p.pressPosition) < kDragThreshold) return;
        p.dragging = true;
        // Dragging something else than what was pressed cancels the press.
        if (Object* pressed = p.pressed.Get(); pressed && pressed != target) {
            PointerData data = DataOf(p);
            Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            p.pressed.Reset();
            p.eligibleForClick = false;
        }
    }
    if (delta == Vec2{}) return;
    PointerData data = DataOf(p, delta);
    Execute<IDragHandler>(p.dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void UiSystem::ForEachDrawable(const std::function<void(const Drawable&)>& fn) {
    Collect();
    // Tints are only seen drawn: worked out here, not on every frame's walk.
    Tint();
    // Copied: the caller only draws, but a stale entry must not be read after a change.
    std::vector<Entry> entries = entries_;
    for (const Entry& e : entries) {
        if (e.group.alpha <= 0) continue;
        Drawable d;
        d.kind = e.graphic->Kind();
        d.widget = e.graphic;
        d.canvas = e.canvas;
        d.rect = e.rect;
        d.drawRect = e.rect;
        d.color = e.graphic->DrawColor();
        d.alpha = e.group.alpha;
        if (d.kind == WidgetKind::Image) {
            auto* image = static_cast<const Image*>(e.graphic);
            d.image = image;
            Rect picture = image->PictureRect(e.rect);
            d.uv = image->VisiblePart();
            d.drawRect = {picture.x + d.uv.x * picture.width, picture.y + d.uv.y * picture.height,
                          d.uv.width * picture.width, d.uv.height * picture.height};
        } else {
            d.text = static_cast<const Text*>(e.graphic);
        }
        fn(d);
    }
}

}  // namespace eng
