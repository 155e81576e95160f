#pragma once
// A slider: a value between minValue and maxValue shown by a fill widget whose rectangle
// follows it (its anchors span the part of its parent that the value covers, so its width grows
// with the value for horizontal sliders) and an optional handle at the value's place. When
// interactable, pressing or dragging on the slider sets the value from the pointer.
#include "engine/base/Ref.h"
#include "engine/ui/Callbacks.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectLayout.h"

namespace eng {

template <class T>
class TypeTable;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float Value() const { return value; }
    /// Clamped between the limits (rounded when wholeNumbers is set); raises onValueChanged
    /// when the value changes.
    void SetValue(float v);
    /// The value as a fraction 0..1 of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool on);
    SliderDirection Direction() const { return direction; }
    void SetDirection(SliderDirection d);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool on) { interactable = on; }
    /// Its own switch and every group above it.
    bool IsInteractable() const;

    RectLayout* FillRect() const { return fillRect.Get(); }
    void SetFillRect(RectLayout* r);
    RectLayout* HandleRect() const { return handleRect.Get(); }
    void SetHandleRect(RectLayout* r);

    /// Raised with the new value whenever it changes.
    Callbacks<float> onValueChanged;

    void Awake() override;
    void OnPointerDown(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;
    bool UsesDragThreshold() const override { return false; }

    static void Describe(TypeTable<Slider>& t);

private:
    float Clamped(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    Ref<RectLayout> fillRect;
    Ref<RectLayout> handleRect;
};

}  // namespace eng
