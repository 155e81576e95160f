#pragma once
// Input as the game reads it: keys that went down this frame, and the pointer (mouse or one
// touch) in screen pixels. Backends (SDL, tests) feed it; the frame loop latches it once per
// frame, so a press is seen by every behaviour of that frame.
#include <functional>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

enum class Key { Space, J, K, Num1, Num2, Num3, Escape, Enter, Left, Right, Up, Down, F11, Count };

enum class PointerPhase { Down, Move, Up };

/// One thing fed to Input, as a recorder of runs sees it.
struct InputFeed {
    enum class Kind { KeyPress, KeyRelease, Pointer } kind = Kind::Pointer;
    Key key = Key::Space;  ///< for key feeds
    PointerPhase phase = PointerPhase::Down;
    Vec2 screen;
    int id = 0;
};

struct PointerEvent {
    PointerPhase phase;
    Vec2 screen;  ///< pixels, origin at the bottom left of the interface's screen
    int id = 0;   ///< 0 for the mouse, touch finger ids otherwise
};

class Input {
public:
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    /// The pointer's last screen position (pixels, origin bottom left).
    static Vec2 PointerPosition();
    static bool PointerHeld();
    /// Pointer events of this frame, in order.
    static const std::vector<PointerEvent>& PointerEvents();

    // Feeding (backends and tests). Events queue until the next frame latches them.
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void Pointer(PointerPhase phase, Vec2 screen, int id = 0);

    /// Called with every feed above as it is made (nullptr: none). Recording runs use it to
    /// write down whatever the display or a built-in player pressed.
    static void SetRecorder(std::function<void(const InputFeed&)> recorder);

    /// Called once per frame by the runtime.
    static void Latch();
    static void Reset();
};

}  // namespace eng
