#include "engine/base/Input.h"

#include <array>

namespace eng {
namespace {
constexpr int kKeys = static_cast<int>(Key::Count);
struct State {
    std::array<bool, kKeys> held{}, downQueued{}, downNow{};
    std::vector<PointerEvent> queued, now;
    Vec2 pointer;
    bool pointerHeld = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Input::GetKeyDown(Key key) { return S().downNow[static_cast<int>(key)]; }
bool Input::GetKey(Key key) { return S().held[static_cast<int>(key)]; }
Vec2 Input::PointerPosition() { return S().pointer; }
bool Input::PointerHeld() { return S().pointerHeld; }
const std::vector<PointerEvent>& Input::PointerEvents() { return S().now; }

void Input::PressKey(Key key) {
    int k = static_cast<int>(key);
    if (!S().held[k]) S().downQueued[k] = true;
    S().held[k] = true;
}

void Input::ReleaseKey(Key key) { S().held[static_cast<int>(key)] = false; }

void Input::Pointer(PointerPhase phase, Vec2 screen, int id) {
    S().queued.push_back({phase, screen, id});
}

void Input::Latch() {
    auto& s = S();
    s.downNow = s.downQueued;
    s.downQueued.fill(false);
    s.now.swap(s.queued);
    s.queued.clear();
    for (auto& e : s.now) {
        s.pointer = e.screen;
        if (e.phase == PointerPhase::Down) s.pointerHeld = true;
        if (e.phase == PointerPhase::Up) s.pointerHeld = false;
    }
}

void Input::Reset() { S() = State{}; }

}  // namespace eng
