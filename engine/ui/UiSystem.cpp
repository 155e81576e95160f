#include "engine/ui/UiSystem.h"

#include <algorithm>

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
    std::vector<int> seen;
    for (const PointerEvent& e : Input::PointerEvents()) {
        Dispatch(e);
        seen.push_back(e.id);
        Collect();  // handlers may have shown, hidden or moved widgets
    }
    // A still mouse (or held finger) enters and leaves widgets that appear or vanish under it.
    for (size_t i = 0; i < pointers_.size(); ++i) {
        PointerState& p = pointers_[i];
        if (std::find(seen.begin(), seen.end(), p.id) != seen.end()) continue;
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
    entries_.clear();
    const std::vector<Canvas*> roots = Canvas::RootsInDrawOrder();
    // Placing alone: when nothing a layout hangs on changed since the last walk (the tree,
    // the screen, the root canvases and their scales) and every layout still stands where it
    // was put, the walk would move nothing below the root canvases, so only they are placed
    // (their objects may have been moved).
    const Vec2 screen = Canvas::ScreenSize();
    bool same = !full && placedStructure_ == Object::StructureVersion() &&
                placedScreen_ == screen && placedRoots_.size() == roots.size();
    for (size_t i = 0; same && i < roots.size(); ++i)
        same =
            placedRoots_[i].first == roots[i] && placedRoots_[i].second == roots[i]->ScaleFactor();
    if (same && RectLayout::AllWhereLastPlaced(walked_)) {
        for (Canvas* canvas : roots) {
            Object* o = canvas->GetObject();
            if (!o || !o->ActiveInHierarchy() || o->Removed()) continue;
            for (auto& c : o->Components())
                if (KindsOf(c.get()) & kLayout)
                    if (auto* layout = ComponentCast<RectLayout>(c.get()); !layout->Removed())
                        layout->PlaceSelf();
        }
        return;
    }
    walked_.clear();
    for (Canvas* canvas : roots) {
        Object* o = canvas->GetObject();
        if (!o || !o->ActiveInHierarchy()) continue;
        GroupState above;
        if (full && o->Parent()) above = WidgetGroup::Effective(o->Parent());
        Walk(o, canvas, GroupState{}, above, false, full);
    }
    placedStructure_ = Object::StructureVersion();
    placedScreen_ = screen;
    placedRoots_.clear();
    for (Canvas* canvas : roots) placedRoots_.push_back({canvas, canvas->ScaleFactor()});
}

void UiSystem::Walk(Object* o, const Canvas* canvas, GroupState inherited, GroupState above,
                    bool inCanvas, bool full) {
    if (o->Removed() || !o->ActiveInHierarchy()) return;
    // Parents are placed before their children, so one pass settles the tree. This runs for
    // every widget every frame, so the components are looked at in place and by their class's
    // kinds: layouts, then groups and tints, then the graphics, as each needs what the one
    // before settled.
    const auto& components = o->Components();
    uint8_t all = 0;
    RectLayout* firstLayout = nullptr;
    for (auto& c : components) {
        uint8_t k = KindsOf(c.get());
        all |= k;
        if (!(k & kLayout)) continue;
        auto* layout = ComponentCast<RectLayout>(c.get());
        if (layout->Removed()) continue;
        if (!firstLayout) firstLayout = layout;
        walked_.push_back(layout);
        // Below a live root canvas nothing is a root canvas itself.
        if (inCanvas)
            layout->PlaceSelf(false);
        else
            layout->PlaceSelf();
    }
    bool below = canvas->Enabled() && !canvas->Removed();
    if (!full) {
        for (size_t i = 0; i < o->ChildCount(); ++i)
            Walk(o->Child(i), canvas, inherited, above, below, false);
        return;
    }
    GroupState state = inherited;
    if (all & kGroup) {
        state = WidgetGroup::Fold(o, inherited);
        above = WidgetGroup::Fold(o, above);
    }
    if (all & kButton)
        for (auto& c : components)
            if (KindsOf(c.get()) & kButton)
                if (auto* button = ComponentCast<Button>(c.get()); button->ActiveAndEnabled())
                    button->UpdateTint(above.interactable);
    if (all & kGraphic)
        for (auto& c : components) {
            if (!(KindsOf(c.get()) & kGraphic)) continue;
            auto* graphic = ComponentCast<Graphic>(c.get());
            if (!graphic->ActiveAndEnabled() || !firstLayout) continue;
            entries_.push_back({graphic, canvas, firstLayout->ScreenRect(), state});
        }
    // Index loop over a live list: nothing below adds children, but stay safe if it does.
    for (size_t i = 0; i < o->ChildCount(); ++i)
        Walk(o->Child(i), canvas, state, above, below, true);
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
