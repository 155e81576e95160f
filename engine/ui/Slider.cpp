/*
 * Keeps a number within its limits, shows it through the anchors of a fill and a handle, and turns
 * pointer positions back into it. Presses and drags go through SetFromPointer and
 * SetNormalizedValue to SetValue, which clamps, redraws and raises onValueChanged. New limits and
 * whole-number rounding pass through SetValue as well, so they can raise the callback too.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetGroup.h"

namespace eng {

// A direction added to the enum needs a row here and a place in the vertical and reverse tests
// below.
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<std::pair<const char*, SliderDirection>, 4> values{{
        {"LeftToRight", SliderDirection::LeftToRight},
        {"RightToLeft", SliderDirection::RightToLeft},
        {"BottomToTop", SliderDirection::BottomToTop},
        {"TopToBottom", SliderDirection::TopToBottom},
    }};
};

void Slider::Describe(TypeTable<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("interactable", &Slider::interactable)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Op("SetValue", &Slider::SetValue)
        .Op("SetInteractable", &Slider::SetInteractable);
}

float Slider::Clamped(float v) const {
    // The limits may come in either order: 10 and 0 clamp like 0 and 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetMinValue(float v) {
    minValue = v;
    // Clamps the current value again: with a maximum of 10, raising the minimum to 5 moves a value
    // of 3 to 5 and tells the listeners.
    SetValue(value);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(value);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float next = Clamped(v);
    if (next == value) {
        // The same value can sit at another fraction after a limit changed, so it is drawn again.
        UpdateVisuals();
        return;
    }
    value = next;
    UpdateVisuals();
    // Comes last, so listeners find the value stored and the widgets already moved.
    onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    float range = maxValue - minValue;
    // An empty range would divide by zero. The signed range also serves swapped limits: from 10 to
    // 0, the value 2.5 gives 0.75.
    if (std::fabs(range) < 1e-12f) return 0;
    return Clamp01((value - minValue) / range);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Clamp01(t));
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers = on;
    SetValue(value);
}

void Slider::SetDirection(SliderDirection d) {
    direction = d;
    UpdateVisuals();
}

bool Slider::IsInteractable() const {
    return interactable && (!GetObject() || WidgetGroup::Effective(GetObject()).interactable);
}

void Slider::SetFillRect(RectLayout* r) {
    fillRect = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectLayout* r) {
    handleRect = r;
    UpdateVisuals();
}

void Slider::Awake() {
    // Assigned directly, so clamping the starting value raises no callback.
    value = Clamped(value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    auto along = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };

    if (RectLayout* fill = fillRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // A fill image that crops itself shows the value by its fill amount, over the whole span.
        Image* image = fill->GetObject()->GetComponent<Image>();
        if (image && image->GetFillMethod() != FillMethod::None) {
            // The anchors stay at 0 and 1 here; moving them as well would shorten the fill twice.
            image->SetFillAmount(n);
        } else if (reverse) {
            along(lo) = 1 - n;
        } else {
            along(hi) = n;
        }
        // SetAnchors places the fill and its children and raises the edit count that RowLayout
        // watches, so it is skipped when nothing changed.
        if (!(fill->AnchorMin() == lo) || !(fill->AnchorMax() == hi)) fill->SetAnchors(lo, hi);
    }
    if (RectLayout* handle = handleRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at the value along the slider, while across it the handle still
        // stretches over its parent.
        along(lo) = along(hi) = reverse ? 1 - n : n;
        if (!(handle->AnchorMin() == lo) || !(handle->AnchorMax() == hi))
            handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The value runs along the area that the fill (or the handle) moves in.
    const RectLayout* area = nullptr;
    // The fill's parent is preferred; the handle's is tried only when the fill yields no layout.
    for (const RectLayout* part : {fillRect.Get(), handleRect.Get()}) {
        if (!part || area) continue;
        if (Object* parent = part->GetObject()->Parent()) area = parent->GetComponent<RectLayout>();
    }
    if (!area) area = GetObject()->GetComponent<RectLayout>();
    if (!area) return;
    Rect r = area->ScreenRect();
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float span = vertical ? r.height : r.width;
    if (span <= 0) return;
    float t = vertical ? (screen.y - r.y) / span : (screen.x - r.x) / span;
    // With an area from x 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 when reversed. A
    // pointer beyond the ends is clamped by SetNormalizedValue.
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerData& data) {
    if (ActiveAndEnabled() && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerData& data) {
    // Uses the absolute position, not the movement, so the value stays under the pointer.
    if (ActiveAndEnabled() && IsInteractable()) SetFromPointer(data.position);
}

}  // namespace eng
