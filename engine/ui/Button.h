#pragma once
// A button: clicks when the pointer is released over the same button that it pressed, while the
// button is interactable (its own switch and every widget group above it). A click runs the
// calls bound in scene data (onClick), then the C++ callbacks (onClick). A button can also act
// the moment it is touched (onPress, bound calls then C++ callbacks): once per touch down,
// however long the touch is held, for controls that must answer without the delay of a release.
// The target image is tinted to show the state: normal, pressed (held down with the pointer over
// it) or disabled.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/Callbacks.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiCall.h"

namespace eng {

class Image;
template <class T>
class TypeTable;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    bool Interactable() const { return interactable; }
    void SetInteractable(bool on);
    /// Its own switch and every group above it.
    bool IsInteractable() const;
    /// Held down by a pointer that is still over it.
    bool IsPressed() const;
    State CurrentState() const;

    /// The image tinted by the state; the Image on the button's object unless set.
    Image* TargetImage() const;
    void SetTargetImage(Image* image);
    Color NormalColor() const { return normalColor; }
    Color PressedColor() const { return pressedColor; }
    Color DisabledColor() const { return disabledColor; }
    void SetColors(Color normal, Color pressed, Color disabled);

    /// Calls bound in data, run on each click.
    std::vector<UiCall>& Calls() { return onClickCalls; }
    /// C++ callbacks, run on each click after the bound calls.
    Callbacks<> onClick;
    /// Calls bound in data, run on each touch down.
    std::vector<UiCall>& PressCalls() { return onPressCalls; }
    /// C++ callbacks, run on each touch down after the bound calls.
    Callbacks<> onPress;

    /// Clicks as if pressed and released, when active and interactable. True when it clicked.
    bool Click();
    /// Runs the touch-down calls, when active and interactable. True when it acted.
    bool Press();
    /// Applies the state's tint to the target image (the interface does this every frame).
    void UpdateTint();
    /// The same, told whether the groups above allow interaction (the interface's walk
    /// knows it already).
    void UpdateTint(bool groupsInteractable);

    void OnDisable() override;
    void OnPointerDown(const PointerData& data) override;
    void OnPointerUp(const PointerData& data) override;
    void OnPointerClick(const PointerData& data) override;
    void OnPointerEnter(const PointerData& data) override;
    void OnPointerExit(const PointerData& data) override;

    static void Describe(TypeTable<Button>& t);

private:
    bool interactable = true;
    Ref<Image> targetImage;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<UiCall> onClickCalls;
    std::vector<UiCall> onPressCalls;

    std::vector<int> pressedBy_;  // pointer ids holding it down
    std::vector<int> insideBy_;   // pointer ids over it
    Ref<Image> tinted_;           // the image that carries our tint now
};

}  // namespace eng
