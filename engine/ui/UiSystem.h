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

class Button;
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

    /// Places every layout and refreshes button tints now (layouts are placed each frame
    /// before input, tints before drawing, the only place they are seen).
    void Refresh();

private:
    static constexpr uint32_t kNoNode = ~uint32_t{0};
    // What the last walk found below the root canvases, in walk order (each object before its
    // children). It holds while the objects, their components and the components' switches
    // stay the same, which is checked against the tree itself whenever the structure of
    // anything changed; the layouts are only placed again where one was moved.
    struct Node {
        Object* object;
        uint32_t parent;  // kNoNode for a root canvas' object
        uint32_t firstPart, partCount;
        uint32_t firstGroup, groupCount;
        uint8_t kinds;  // of all its components
    };
    struct Part {  // a component as the walk saw it
        const Component* component;
        int type;
        bool on;  // ActiveAndEnabled
    };
    struct Placed {
        RectLayout* layout;
        Object* object;
        uint32_t run;  // on an object's first layout: how many it has; 0 on the others
        bool mayBeRootCanvas;
    };
    struct Watch {  // a layout below a root canvas and its object, to see it moved
        const Object* object;
        const RectLayout* layout;
    };
    struct Entry {
        Graphic* graphic;
        const Canvas* canvas;
        RectLayout* layout;
        uint32_t node;
        // As of the last full Collect: what the pointer is tested against.
        Rect rect;
        GroupState group;
        // What rect was worked out under: the object's world stamp and the layouts' edits.
        bool kept = false;
        uint64_t stamp = 0;
        uint64_t edits = 0;
    };
    struct Tinted {
        Button* button;
        uint32_t node;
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

    /// Places every layout and, when full, brings the entries the pointer is tested against
    /// up to date (their rectangles and groups). Without full only the placing is done: a
    /// frame with no pointer to test needs no entries.
    void Collect(bool full = true);
    /// True when the objects below the root canvases, their components and the components'
    /// switches are still those of the last walk.
    bool SameTree();
    bool SameBelow(Object* o, uint32_t parent, uint32_t& next, uint32_t& part);
    /// Walks the trees below roots_ afresh.
    void Rebuild();
    void Build(Object* o, const Canvas* canvas, uint32_t parent, bool inCanvas);
    /// Gives each active button the tint of its state and of the groups above it.
    void Tint();
    /// What the walk looks for in a component, as bits; worked out once per class.
    uint8_t KindsOf(Component* c);
    GroupState FoldNode(const Node& n, GroupState inherited) const;
    Object* HitObject(Vec2 screen);
    PointerState& StateFor(int id);
    void Dispatch(const PointerEvent& e);
    void Hover(PointerState& p, Object* hit);
    void Press(PointerState& p, Object* hit);
    void Release(PointerState& p, Object* hit);
    void DragMove(PointerState& p, Vec2 delta);
    PointerData DataOf(const PointerState& p, Vec2 delta = {}) const;

    std::vector<Canvas*> roots_;   // root canvases in draw order, as of builtStructure_
    std::vector<int> rootOrders_;  // their sort orders then
    std::vector<Canvas*> scratchRoots_;
    uint64_t builtStructure_ = ~uint64_t{0};
    std::vector<Node> nodes_;
    std::vector<Part> parts_;
    std::vector<WidgetGroup*> groups_;
    std::vector<Placed> layouts_;
    std::vector<uint32_t> rootLayouts_;  // those of the root canvases' objects
    std::vector<Watch> watched_;         // the others
    std::vector<Entry> entries_;         // draw order
    std::vector<Tinted> buttons_;
    std::vector<GroupState> states_;  // per node, scratch
    // What the layouts were last placed under.
    bool placedAll_ = false;
    Vec2 placedScreen_;
    std::vector<float> placedScales_;  // of roots_
    std::vector<uint8_t> kinds_;       // KindsOf by the component's dynamic type
    std::vector<PointerState> pointers_;
    std::vector<int> seen_;  // scratch for Run
};

}  // namespace eng
