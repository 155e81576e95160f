#pragma once
// The pointer events that the interface delivers, one interface per event so that the first
// object up the hierarchy that handles an event is the one that gets it. Buttons, sliders and
// pointer areas implement them; game behaviours may implement them too.
#include "engine/base/Math.h"

namespace eng {

struct PointerData {
    int id = 0;          ///< 0 for the mouse, finger ids for touches
    Vec2 position;       ///< screen pixels, origin bottom left
    Vec2 delta;          ///< movement since the previous event of this pointer
    Vec2 pressPosition;  ///< where the current press began
    bool held = false;   ///< the button or finger is down
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerData& data) = 0;
};
/// Sent to the object that got the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerData& data) = 0;
};
/// Sent when the pointer is released over the same object that it pressed.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerData& data) = 0;
};
/// Sent on each move of a held pointer once it has travelled the drag threshold.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerData& data) = 0;
    /// False to get drags from the first move (a slider follows the finger at once).
    virtual bool UsesDragThreshold() const { return true; }
};

}  // namespace eng
