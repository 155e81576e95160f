#pragma once
// The built-in player's finger: it works the game's own buttons the way a person does, by
// touching the screen. A tap puts a touch down at a button's centre in one frame and lifts it
// in the next, so the interface (widget groups, locks, whatever lies on top) decides what the
// touch does; nothing is ever called on the button itself. A drag slides a touch across the
// screen over several frames, one step a frame.
//
// Touches get ids from kFirstTouchId up, far above the window's mouse (0) and fingers (1, 2...),
// so a person's mouse and the player's touches never get mixed up.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {
class Button;
class Object;
class PointerArea;
}  // namespace eng

class Finger {
public:
    static constexpr int kFirstTouchId = 1000;
    static constexpr int kTouches = 4;
    /// A button is not tapped again within this many frames of its last tap: the game has
    /// not felt the last one yet.
    static constexpr int kRepeatFrames = 3;

    /// Once per frame, before the frame runs: lifts the touches put down in the last frame and
    /// moves a drag one step on (lifting it at its end).
    void BeforeFrame();

    /// Touches the button at its centre if a finger would reach it there now (see Reachable);
    /// false when it cannot be touched, is being tapped already or every touch is in use.
    bool Tap(eng::Button* button);
    /// Touches down at from and slides to to (screen pixels) over frames frames, then lifts.
    /// False while another drag runs or every touch is in use.
    bool Drag(eng::Vec2 from, eng::Vec2 to, int frames);
    bool Dragging() const { return drag_.active; }
    /// Lifts every touch now (before a scene change that the player causes, or at the end).
    void LiftAll();

    /// Taps put down so far.
    int Taps() const { return taps_; }
    /// Taps on buttons bound to that operation so far.
    int TapsOn(std::string_view operation) const;

    // --- finding what to touch ---------------------------------------------------------------
    /// The first active button of the active scene (then the persistent one) whose click or
    /// touch down is bound to operation; only at or below root when it is given.
    static eng::Button* FindButton(std::string_view operation, const eng::Object* root = nullptr);
    /// The first active pointer area whose pointer-enter event is bound to operation.
    static eng::PointerArea* FindArea(std::string_view enterOperation);
    /// Where a finger touches a widget: the centre of its rectangle on screen.
    static eng::Vec2 Centre(const eng::Object* widget);
    /// A finger at the button's centre would land on it: it is shown (not fully transparent)
    /// and the top-most widget that takes the pointer there is the button or lies inside it.
    static bool Reachable(const eng::Button* button);
    /// The top-most widget that takes the pointer at screen lies at or below object.
    static bool LandsOn(eng::Vec2 screen, const eng::Object* object);
    /// A point of the area's rectangle where a touch lands on the area itself or on a widget
    /// below it that is no button; false when there is none.
    static bool FreePointOn(const eng::Object* area, eng::Vec2& point);

private:
    struct Touch {
        int id = 0;
        bool down = false;  // put down in the last frame, lifted in this one
        eng::Ref<eng::Object> button;
        eng::Vec2 at;
    };
    struct Recent {
        eng::Ref<eng::Object> button;
        long long frame = 0;
    };
    struct DragState {
        bool active = false;
        int id = 0;
        eng::Vec2 from, to;
        int frames = 0;
        int done = 0;
    };

    int FreeTouchId() const;
    bool InUse(int id) const;

    std::vector<Touch> touches_;
    std::vector<Recent> recent_;
    long long frame_ = 0;
    DragState drag_;
    int taps_ = 0;
    std::vector<std::pair<std::string, int>> tapsByOperation_;
};
