/*
 * Forwards pointer events to calls bound in data and then to C++ callbacks, and counts the
 * pointers inside. Each handler passes its own pair of lists to Raise(), which stops between the
 * two if the area has been removed.
 */
#include "engine/ui/PointerArea.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiCallReader.h"

namespace eng {

void PointerArea::Describe(TypeTable<PointerArea>& t) {
    t.Field("onPointerEnter", &PointerArea::pointerEnterCalls)
        .Field("onPointerExit", &PointerArea::pointerExitCalls)
        .Field("onPointerDown", &PointerArea::pointerDownCalls)
        .Field("onPointerUp", &PointerArea::pointerUpCalls)
        .Field("onDrag", &PointerArea::dragCalls);
}

std::vector<UiCall>& PointerArea::Calls(Event e) {
    switch (e) {
        case Event::Enter:
            return pointerEnterCalls;
        case Event::Exit:
            return pointerExitCalls;
        case Event::Down:
            return pointerDownCalls;
        case Event::Up:
            return pointerUpCalls;
        case Event::Drag:
            // Drag leaves the switch and shares the final return, so the function returns a list
            // on every path.
            break;
    }
    return dragCalls;
}

namespace {
// Bound calls first, then code; either may remove the area, which ends the rest.
void Raise(PointerArea* area, const std::vector<UiCall>& calls,
           Callbacks<const PointerData&> PointerArea::*callbacks, const PointerData& data) {
    // Taken before the bound calls so their removal of the area can be noticed before its
    // callbacks are reached.
    Ref<PointerArea> self(area);
    InvokeAll(calls);
    if (self) (area->*callbacks).Invoke(data);
}
}  // namespace

// Drops the count without raising exit events, so pointers inside at that moment aren't counted
// after the area is enabled again.
void PointerArea::OnDisable() {
    inside_ = 0;
}

void PointerArea::OnPointerEnter(const PointerData& data) {
    // Counted before raising, so callbacks read the new number and nothing touches the area after
    // they may have removed it.
    ++inside_;
    Raise(this, pointerEnterCalls, &PointerArea::onPointerEnter, data);
}

void PointerArea::OnPointerExit(const PointerData& data) {
    // An exit can follow a reset by OnDisable(); the guard keeps the count at 0 rather than -1.
    if (inside_ > 0) --inside_;
    Raise(this, pointerExitCalls, &PointerArea::onPointerExit, data);
}

void PointerArea::OnPointerDown(const PointerData& data) {
    Raise(this, pointerDownCalls, &PointerArea::onPointerDown, data);
}

void PointerArea::OnPointerUp(const PointerData& data) {
    Raise(this, pointerUpCalls, &PointerArea::onPointerUp, data);
}

void PointerArea::OnDrag(const PointerData& data) {
    Raise(this, dragCalls, &PointerArea::onDrag, data);
}

}  // namespace eng
