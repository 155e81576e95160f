#include "game/ui/level/ButtonKeyShortcut.h"

#include <array>
#include <utility>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace eng {
template <>
struct EnumNames<Key> {
    static constexpr std::array<std::pair<const char*, Key>, 13> values{{
        {"Space", Key::Space},
        {"J", Key::J},
        {"K", Key::K},
        {"Num1", Key::Num1},
        {"Num2", Key::Num2},
        {"Num3", Key::Num3},
        {"Escape", Key::Escape},
        {"Enter", Key::Enter},
        {"Left", Key::Left},
        {"Right", Key::Right},
        {"Up", Key::Up},
        {"Down", Key::Down},
        {"F11", Key::F11},
    }};
};
}  // namespace eng

void ButtonKeyShortcut::Describe(eng::TypeTable<ButtonKeyShortcut>& t) {
    t.Field("key", &ButtonKeyShortcut::key);
}

void ButtonKeyShortcut::Update() {
    if (!eng::Input::GetKeyDown(key) || !Reachable()) return;
    // One press, one click: a shortcut of the same key that clicked earlier in this frame
    // (say the pause button, whose screen has just opened) has used the press up.
    const unsigned long long frame = eng::Time::frameCount;
    bool used = false;
    eng::Runtime::Get().ForEachBehaviour([&](eng::Behaviour* b) {
        auto* other = dynamic_cast<ButtonKeyShortcut*>(b);
        used = used || (other && other->key == key && other->clickedInFrame_ == frame);
    });
    if (used) return;
    clickedInFrame_ = frame;
    // A key goes down and up in one: the touch-down calls, then the click's.
    if (auto* button = GetObject()->GetComponent<eng::Button>()) {
        eng::Ref<eng::Button> alive(button);
        button->Press();
        if (alive) button->Click();
    }
}

bool ButtonKeyShortcut::Reachable() const {
    eng::Object* self = GetObject();
    auto* button = self->GetComponent<eng::Button>();
    auto* layout = self->GetComponent<eng::RectLayout>();
    auto* ui = eng::Runtime::Get().GetSystem<eng::UiSystem>();
    if (!button || !layout || !ui || !button->IsInteractable()) return false;
    const eng::Rect r = layout->ScreenRect();
    eng::Graphic* hit = ui->Raycast({r.x + r.width / 2, r.y + r.height / 2});
    // The click goes to the first object up from the hit widget that takes clicks.
    for (eng::Object* o = hit ? hit->GetObject() : nullptr; o; o = o->Parent())
        if (o->GetComponent<eng::IPointerClickHandler>()) return o == self;
    return false;
}
