/*
 * Turns a chosen button or a path across the screen into pointer events, spread over several
 * frames. The static searches walk the scene tree for a widget and ray-cast through the interface
 * to see what a touch would meet; they keep no state. Tap and Drag only send the Down and record
 * it. The matching Moves and Ups come from later BeforeFrame calls, so a touch stays down until
 * BeforeFrame or LiftAll runs. Taps and the drag draw their ids from one small pool.
 */
#include "players/Finger.h"

#include <algorithm>

#include "engine/base/Input.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetGroup.h"

namespace {

// What a tap on the button runs: its touch-down calls, then its click's.
std::vector<eng::UiCall> BoundCalls(eng::Button& button) {
    std::vector<eng::UiCall> calls = button.PressCalls();
    calls.insert(calls.end(), button.Calls().begin(), button.Calls().end());
    return calls;
}

bool BoundTo(const std::vector<eng::UiCall>& calls, std::string_view operation) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const eng::UiCall& c) { return c.operation == operation; });
}

// Depth first in scene order, active objects only: the same order a person reads a screen in
// does not exist, but a fixed one keeps runs repeatable.
template <class T, class Pred>
T* FindIn(eng::Object* o, Pred&& pred) {
    // An inactive or removed object hides its whole subtree, so the search stops here without
    // looking at the children.
    if (o->Removed() || !o->ActiveInHierarchy()) return nullptr;
    for (T* c : o->GetComponents<T>())
        if (c->ActiveAndEnabled() && pred(*c)) return c;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (T* found = FindIn<T>(o->Child(i), pred)) return found;
    return nullptr;
}

// With a root the search stays at or below it and never falls back to the scenes; without one, the
// active scene is searched to its end before the persistent one.
template <class T, class Pred>
T* FindInScenes(const eng::Object* root, Pred&& pred) {
    if (root) return FindIn<T>(const_cast<eng::Object*>(root), pred);
    eng::Runtime* rt = eng::Runtime::Current();
    if (!rt) return nullptr;
    for (eng::Scene* scene : {rt->ActiveScene(), rt->PersistentScene()}) {
        if (!scene) continue;
        for (auto& r : scene->Roots())
            if (T* found = FindIn<T>(r.get(), pred)) return found;
    }
    return nullptr;
}

eng::UiSystem* Ui() {
    eng::Runtime* rt = eng::Runtime::Current();
    return rt ? rt->GetSystem<eng::UiSystem>() : nullptr;
}

}  // namespace

void Finger::BeforeFrame() {
    ++frame_;
    // A tap made in frame 10 blocks its button through frames 11 and 12; at 13 the difference
    // reaches kRepeatFrames and the entry goes. Entries whose button no longer exists go at once.
    std::erase_if(recent_,
                  [&](const Recent& r) { return !r.button || frame_ - r.frame >= kRepeatFrames; });
    for (Touch& t : touches_) {
        if (!t.down) continue;
        // The Up goes where the Down went, even if the button has moved since.
        eng::Input::Pointer(eng::PointerPhase::Up, t.at, t.id);
        t.down = false;
    }
    // Dropping the lifted touches frees their ids for taps made later in this same frame.
    std::erase_if(touches_, [](const Touch& t) { return !t.down; });
    if (!drag_.active) return;
    // With frames = 3, the calls after the Down move the touch to 1/3, 2/3 and the end point, and
    // the fourth lifts it.
    ++drag_.done;
    const float f = static_cast<float>(drag_.done) / static_cast<float>(drag_.frames);
    const eng::Vec2 at = eng::Lerp(drag_.from, drag_.to, f);
    if (drag_.done < drag_.frames) {
        eng::Input::Pointer(eng::PointerPhase::Move, at, drag_.id);
    } else if (drag_.done == drag_.frames) {
        eng::Input::Pointer(eng::PointerPhase::Move, drag_.to, drag_.id);
    } else {
        // One still frame at the end, so whatever follows the touch sees it arrive, then lift.
        eng::Input::Pointer(eng::PointerPhase::Up, drag_.to, drag_.id);
        // Clearing the state gives the id back and lets the next Drag start.
        drag_ = {};
    }
}

bool Finger::Tap(eng::Button* button) {
    if (!button || !Reachable(button)) return false;
    eng::Object* o = button->GetObject();
    // Matched by object, so a button still in recent_ is refused even though its touch has already
    // been lifted.
    for (const Recent& r : recent_)
        if (r.button.Get() == o) return false;
    const int id = FreeTouchId();
    if (id < 0) return false;
    Touch t;
    t.id = id;
    t.down = true;
    t.button = o;
    t.at = Centre(o);
    eng::Input::Pointer(eng::PointerPhase::Down, t.at, t.id);
    touches_.push_back(t);
    recent_.push_back({o, frame_});
    ++taps_;
    // A button acts on touch down (PressCalls) or on release (Calls); a tap does both.
    for (const eng::UiCall& call : BoundCalls(*button)) {
        // Counted by what the button is bound to at touch down; whether the game acted on it is
        // not known here.
        auto it = std::find_if(tapsByOperation_.begin(), tapsByOperation_.end(),
                               [&](const auto& e) { return e.first == call.operation; });
        if (it == tapsByOperation_.end())
            tapsByOperation_.emplace_back(call.operation, 1);
        else
            ++it->second;
    }
    return true;
}

bool Finger::Drag(eng::Vec2 from, eng::Vec2 to, int frames) {
    if (drag_.active) return false;
    const int id = FreeTouchId();
    if (id < 0) return false;
    drag_.active = true;
    drag_.id = id;
    drag_.from = from;
    drag_.to = to;
    // At least one step, since BeforeFrame divides by this count.
    drag_.frames = std::max(frames, 1);
    drag_.done = 0;
    eng::Input::Pointer(eng::PointerPhase::Down, from, id);
    return true;
}

void Finger::LiftAll() {
    for (Touch& t : touches_)
        if (t.down) eng::Input::Pointer(eng::PointerPhase::Up, t.at, t.id);
    // Forgetting the touches keeps the next BeforeFrame from sending a second Up for them;
    // clearing recent_ lets the same buttons be tapped again at once.
    touches_.clear();
    recent_.clear();
    if (drag_.active) eng::Input::Pointer(eng::PointerPhase::Up, drag_.to, drag_.id);
    drag_ = {};
}

int Finger::TapsOn(std::string_view operation) const {
    for (const auto& [op, n] : tapsByOperation_)
        if (op == operation) return n;
    return 0;
}

// A drag keeps its id for its whole length, so while one runs only three of the four ids are left
// for taps.
bool Finger::InUse(int id) const {
    if (drag_.active && drag_.id == id) return true;
    return std::any_of(touches_.begin(), touches_.end(),
                       [id](const Touch& t) { return t.id == id; });
}

int Finger::FreeTouchId() const {
    for (int id = kFirstTouchId; id < kFirstTouchId + kTouches; ++id)
        if (!InUse(id)) return id;
    return -1;
}

eng::Button* Finger::FindButton(std::string_view operation, const eng::Object* root) {
    return FindInScenes<eng::Button>(
        root, [&](eng::Button& b) { return BoundTo(BoundCalls(b), operation); });
}

eng::PointerArea* Finger::FindArea(std::string_view enterOperation) {
    return FindInScenes<eng::PointerArea>(nullptr, [&](eng::PointerArea& a) {
        return BoundTo(a.Calls(eng::PointerArea::Event::Enter), enterOperation);
    });
}

eng::Vec2 Finger::Centre(const eng::Object* widget) {
    const eng::RectLayout* layout = widget ? widget->GetComponent<eng::RectLayout>() : nullptr;
    if (!layout) return {};
    const eng::Rect r = layout->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool Finger::LandsOn(eng::Vec2 screen, const eng::Object* object) {
    eng::UiSystem* ui = Ui();
    if (!ui || !object) return false;
    eng::Graphic* hit = ui->Raycast(screen);
    if (!hit) return false;
    const eng::Object* o = hit->GetObject();
    // A hit on a label or icon inside the object counts as the object; a hit on a panel lying over
    // it does not.
    return o == object || object->IsAncestorOf(o);
}

bool Finger::Reachable(const eng::Button* button) {
    if (!button || !button->ActiveAndEnabled()) return false;
    const eng::Object* o = button->GetObject();
    // A person does not touch what they cannot see.
    if (eng::WidgetGroup::Effective(o).alpha <= 0) return false;
    return LandsOn(Centre(o), o);
}

bool Finger::FreePointOn(const eng::Object* area, eng::Vec2& point) {
    const eng::RectLayout* layout = area ? area->GetComponent<eng::RectLayout>() : nullptr;
    eng::UiSystem* ui = Ui();
    if (!layout || !ui) return false;
    const eng::Rect r = layout->ScreenRect();
    // A coarse grid from the middle outwards: the first point that is the area's own.
    constexpr int kSteps = 9;
    for (int j = 0; j < kSteps; ++j) {
        for (int i = 0; i < kSteps; ++i) {
            // Turns 0, 1, 2, 3, 4... into cells 4, 3, 5, 2, 6..., alternating around the middle.
            // The first point tried is the exact centre, as (4 + 0.5) / 9 = 0.5, and the whole
            // middle row is tried before any other row.
            const int ci = (i % 2 ? -1 : 1) * ((i + 1) / 2) + kSteps / 2;
            const int cj = (j % 2 ? -1 : 1) * ((j + 1) / 2) + kSteps / 2;
            const eng::Vec2 p{r.x + r.width * (static_cast<float>(ci) + 0.5f) / kSteps,
                              r.y + r.height * (static_cast<float>(cj) + 0.5f) / kSteps};
            eng::Graphic* hit = ui->Raycast(p);
            if (!hit) continue;
            const eng::Object* o = hit->GetObject();
            if (o != area && !area->IsAncestorOf(o)) continue;
            // The area may hold buttons of its own; a touch on one would press it, so such points
            // are passed over.
            if (o->GetComponentInParent<eng::Button>()) continue;
            point = p;
            return true;
        }
    }
    // No cell qualified; point is left as the caller had it.
    return false;
}
