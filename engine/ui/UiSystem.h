#pragma once
// The interface's subsystem: pointer input for the widgets, and the ordered walk that the
// drawing side uses.
//
// Each frame, in the Input phase, it takes the frame's pointer events in order and hit-tests
// them against the raycast-target graphics, top-most first: canvases from the highest sort
// order down, and within a canvas later siblings (and children) above earlier ones. Hidden
// widgets (inactive objects, disabled graphics) and widgets in groups that do not block input
// are passed over. The hit graphic's object and its ancestors then receive the events:
//   - enter and exit as the pointer moves onto and off objects (with a mouse also when the
//     widgets change under a still cursor);
//   - down to the first object up the chain that handles it (that object is "pressed");
//   - drag to the first object up the chain that handles drags, once the held pointer has
//     moved kDragThreshold pixels; if that is not the pressed object the press is cancelled;
//   - up to the pressed object wherever the pointer is, then click if the first object up the
//     chain from the release point that handles clicks is the pressed object.
// So a panel whose group blocks input and that carries an image catches the pointer, and the
// buttons under it are not pressed.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Input.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Subsystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/WidgetGroup.h"

namespace eng {

class Canvas;
class RectLayout;
class Graphic;
class Image;
class Text;
class Object;
enum class WidgetKind;

/// One visible widget as the drawing side sees it.
struct Drawable {
    WidgetKind kind;
    const Graphic* widget = nullptr;
    const Image* image = nullptr;  ///< set when kind is Image
    const Text* text = nullptr;    ///< set when kind is Text
    const Canvas* canvas = nullptr;
    /// The layout rectangle on screen, pixels, origin bottom left.
    Rect rect;
    /// Where the picture goes on screen (images: after preserveAspect and the fill's crop;
    /// texts: the rectangle).
    Rect drawRect;
    /// The part of the picture shown, fractions of it from its lower left (the fill's crop).
    Rect uv{0, 0, 1, 1};
    /// The widget's tint times its button state tint.
    Color color;
    /// The groups' combined opacity; draw with color.a * alpha.
    float alpha = 1;
};

class UiSystem : public Subsystem {
public:
    /// Pixels a held pointer travels before a drag begins.
    static constexpr float kDragThreshold = 10;

    void Run(Phase phase, float dt) override;
    void OnSceneChanged(Scene* scene) override;

    /// Calls fn for every visible widget in draw order (canvases by sort order, each tree
    /// parent first, then children in order). Widgets at alpha 0 are left out.
    void ForEachDrawable(const std::function<void(const Drawable&)>& fn);

    /// The pointer's current screen position (pixels, origin bottom left).
    Vec2 PointerPosition() const;
    /// The top-most graphic that takes the pointer at a screen point, or nullptr.
    Graphic* Raycast(Vec2 screen);
    /// True when a widget takes the pointer at that point.
    bool IsOverWidget(Vec2 screen) { return Raycast(screen) != nullptr; }

    /// Places every layout and refreshes button tints now (done each frame before input and
    /// before drawing).
    void Refresh();

private:
    struct Entry {
        Graphic* graphic;
        const Canvas* canvas;
        Rect rect;
        GroupState group;
    };
    struct PointerState {
        int id = 0;
        Vec2 position;
        bool held = false;
        std::vector<Ref<Object>> hovered;  // hit object first, then its ancestors
        Ref<Object> pressed;
        Ref<Object> dragTarget;
        Vec2 pressPosition;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    /// Places every layout and, when full, refreshes the tints and the entries the pointer is
    /// tested against. Without full only the placing is done: a frame with no pointer to test
    /// needs no entries, and tints are refreshed by the next full walk, before any drawing.
    void Collect(bool full = true);
    /// inherited: the groups from the canvas down (what widgets draw and take the pointer
    /// with); above: every group up to the scene root (what buttons are interactable by).
    /// inCanvas: o sits below the walk's own root canvas, so it cannot be a root canvas.
    void Walk(Object* o, const Canvas* canvas, GroupState inherited, GroupState above,
              bool inCanvas, bool full);
    /// What the walk looks for in a component, as bits; worked out once per class.
    uint8_t KindsOf(Component* c);
    Object* HitObject(Vec2 screen);
    PointerState& StateFor(int id);
    void Dispatch(const PointerEvent& e);
    void Hover(PointerState& p, Object* hit);
    void Press(PointerState& p, Object* hit);
    void Release(PointerState& p, Object* hit);
    void DragMove(PointerState& p, Vec2 delta);
    PointerData DataOf(const PointerState& p, Vec2 delta = {}) const;

    std::vector<Entry> entries_;  // draw order
    // What the last walk placed the layouts under.
    uint64_t placedStructure_ = ~uint64_t{0};
    Vec2 placedScreen_;
    std::vector<std::pair<const Canvas*, float>> placedRoots_;
    std::vector<RectLayout*> walked_;  // the layouts the last walk placed
    std::vector<uint8_t> kinds_;       // KindsOf by the component's dynamic type
    std::vector<PointerState> pointers_;
};

}  // namespace eng
