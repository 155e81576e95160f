/*
 * Gathers key and pointer feeds in one shared state and turns them into per-frame answers. Presses
 * and pointer events queue until Latch moves them into the lists that GetKeyDown and PointerEvents
 * read, while GetKey follows each feed at once.
 */
#include "engine/base/Input.h"

#include <array>
#include <utility>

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
// Outside State: a reset of the input keeps the recording going.
std::function<void(const InputFeed&)>& Recorder() {
    static std::function<void(const InputFeed&)> recorder;
    return recorder;
}
}  // namespace

bool Input::GetKeyDown(Key key) {
    return S().downNow[static_cast<int>(key)];
}
bool Input::GetKey(Key key) {
    return S().held[static_cast<int>(key)];
}
Vec2 Input::PointerPosition() {
    return S().pointer;
}
bool Input::PointerHeld() {
    return S().pointerHeld;
}
const std::vector<PointerEvent>& Input::PointerEvents() {
    return S().now;
}

void Input::PressKey(Key key) {
    if (Recorder()) Recorder()({InputFeed::Kind::KeyPress, key, PointerPhase::Down, {}, 0});
    int k = static_cast<int>(key);
    // Only a change from up to down queues a press, so a repeated PressKey on a held key gives no
    // second GetKeyDown.
    if (!S().held[k]) S().downQueued[k] = true;
    S().held[k] = true;
}

void Input::ReleaseKey(Key key) {
    if (Recorder()) Recorder()({InputFeed::Kind::KeyRelease, key, PointerPhase::Up, {}, 0});
    // The queued press stays: a key pressed and released between two latches still reads as down
    // for one frame, though GetKey is false.
    S().held[static_cast<int>(key)] = false;
}

void Input::Pointer(PointerPhase phase, Vec2 screen, int id) {
    if (Recorder()) Recorder()({InputFeed::Kind::Pointer, Key::Space, phase, screen, id});
    S().queued.push_back({phase, screen, id});
}

void Input::Latch() {
    auto& s = S();
    s.downNow = s.downQueued;
    s.downQueued.fill(false);
    // Swapping and then clearing drops last frame's events and lets both vectors keep their
    // storage.
    s.now.swap(s.queued);
    s.queued.clear();
    for (auto& e : s.now) {
        s.pointer = e.screen;
        if (e.phase == PointerPhase::Down) s.pointerHeld = true;
        // Events apply in order, so a Down and an Up in one frame leave the pointer not held; both
        // remain in PointerEvents.
        if (e.phase == PointerPhase::Up) s.pointerHeld = false;
    }
}

void Input::SetRecorder(std::function<void(const InputFeed&)> recorder) {
    Recorder() = std::move(recorder);
}

void Input::Reset() {
    S() = State{};
}

}  // namespace eng
