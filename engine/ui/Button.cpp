/*
 * Turns pointer events into clicks, touch-down actions and a tint on a target image. Down, up,
 * enter and exit edit two lists of pointer ids, and the pressed state is worked out from both.
 * Handlers that change these lists then refresh the tint, which goes on the image as a separate
 * state tint. Click() and Press() first check that the button is active and interactable, then run
 * bound calls before C++ callbacks.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCallReader.h"
#include "engine/ui/WidgetGroup.h"

namespace eng {
namespace {
bool Has(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
void AddOnce(std::vector<int>& ids, int id) {
    if (!Has(ids, id)) ids.push_back(id);
}
}  // namespace

void Button::Describe(TypeTable<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("targetImage", &Button::targetImage)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("onClick", &Button::onClickCalls)
        .Field("onPress", &Button::onPressCalls)
        .Op("SetInteractable", &Button::SetInteractable);
}

void Button::SetInteractable(bool on) {
    interactable = on;
    UpdateTint();
}

bool Button::IsInteractable() const {
    return interactable && (!GetObject() || WidgetGroup::Effective(GetObject()).interactable);
}

// Needs one id in both lists: if pointer 1 pressed and slid off while pointer 2 merely hovers, the
// button isn't pressed.
bool Button::IsPressed() const {
    for (int id : pressedBy_)
        if (Has(insideBy_, id)) return true;
    return false;
}

Button::State Button::CurrentState() const {
    // Disabled wins even while a pointer still holds the button.
    if (!IsInteractable()) return State::Disabled;
    return IsPressed() ? State::Pressed : State::Normal;
}

Image* Button::TargetImage() const {
    if (Image* image = targetImage.Get()) return image;
    return GetObject() ? GetObject()->GetComponent<Image>() : nullptr;
}

void Button::SetTargetImage(Image* image) {
    targetImage = image;
    UpdateTint();
}

void Button::SetColors(Color normal, Color pressed, Color disabled) {
    normalColor = normal;
    pressedColor = pressed;
    disabledColor = disabled;
    UpdateTint();
}

void Button::UpdateTint() {
    UpdateTint(!GetObject() || WidgetGroup::Effective(GetObject()).interactable);
}

void Button::UpdateTint(bool groupsInteractable) {
    Image* image = ActiveAndEnabled() ? TargetImage() : nullptr;
    // When the target changes or the button goes inactive, the previous image gets white back;
    // otherwise it would keep a stale state tint.
    if (Image* old = tinted_.Get(); old && old != image) old->SetStateTint(Color::White());
    tinted_ = image;
    if (!image) return;
    if (!(interactable && groupsInteractable))
        image->SetStateTint(disabledColor);
    else if (IsPressed())
        image->SetStateTint(pressedColor);
    else
        image->SetStateTint(normalColor);
}

bool Button::Click() {
    if (!ActiveAndEnabled() || !IsInteractable()) return false;
    // Watches this button across the bound calls, so onClick is not touched once they have removed
    // it.
    Ref<Button> self(this);
    InvokeAll(onClickCalls);
    // A bound call may have removed the button; its C++ callbacks went with it.
    if (self) onClick.Invoke();
    return true;
}

bool Button::Press() {
    if (!ActiveAndEnabled() || !IsInteractable()) return false;
    Ref<Button> self(this);
    InvokeAll(onPressCalls);
    if (self) onPress.Invoke();
    return true;
}

// Forgets held pointers, so the button doesn't come back pressed when enabled again, and takes its
// tint off the image.
void Button::OnDisable() {
    pressedBy_.clear();
    insideBy_.clear();
    if (Image* old = tinted_.Get()) old->SetStateTint(Color::White());
    tinted_.Reset();
}

void Button::OnPointerDown(const PointerData& data) {
    AddOnce(pressedBy_, data.id);
    AddOnce(insideBy_, data.id);  // a press lands on the button
    // Tint before Press(), whose calls may remove the button; no member may be used after it.
    UpdateTint();
    // Once per touch down: holding the touch does not act again.
    Press();
}

void Button::OnPointerUp(const PointerData& data) {
    std::erase(pressedBy_, data.id);
    UpdateTint();
}

void Button::OnPointerClick(const PointerData&) {
    Click();
}

void Button::OnPointerEnter(const PointerData& data) {
    AddOnce(insideBy_, data.id);
    UpdateTint();
}

// Leaves pressedBy_ alone, so a held pointer that slides back on shows the pressed state again.
void Button::OnPointerExit(const PointerData& data) {
    std::erase(insideBy_, data.id);
    UpdateTint();
}

}  // namespace eng
