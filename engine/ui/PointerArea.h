#pragma once
// A pointer area: reports the pointer entering and leaving the object's widgets, and presses,
// releases and drags on them, to calls bound in scene data and to C++ callbacks. It needs a
// raycast-target graphic on its object or below it to be found by the pointer (a transparent
// image makes an invisible touch area).
//
// With a mouse, enter and exit follow the cursor. A touch enters when it lands on the area and
// exits when it is lifted (or slides off); the pointer's position is the touch's.
#include <vector>

#include "engine/ui/Callbacks.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiCall.h"

namespace eng {

template <class T>
class TypeTable;

class PointerArea : public Component,
                    public IPointerEnterHandler,
                    public IPointerExitHandler,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IDragHandler {
public:
    enum class Event { Enter, Exit, Down, Up, Drag };

    /// Calls bound in data for one event.
    std::vector<UiCall>& Calls(Event e);

    Callbacks<const PointerData&> onPointerEnter;
    Callbacks<const PointerData&> onPointerExit;
    Callbacks<const PointerData&> onPointerDown;
    Callbacks<const PointerData&> onPointerUp;
    Callbacks<const PointerData&> onDrag;

    /// Pointers over the area right now.
    int PointersInside() const { return inside_; }

    void OnDisable() override;
    void OnPointerEnter(const PointerData& data) override;
    void OnPointerExit(const PointerData& data) override;
    void OnPointerDown(const PointerData& data) override;
    void OnPointerUp(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;

    static void Describe(TypeTable<PointerArea>& t);

private:
    std::vector<UiCall> pointerEnterCalls;
    std::vector<UiCall> pointerExitCalls;
    std::vector<UiCall> pointerDownCalls;
    std::vector<UiCall> pointerUpCalls;
    std::vector<UiCall> dragCalls;
    int inside_ = 0;
};

}  // namespace eng
