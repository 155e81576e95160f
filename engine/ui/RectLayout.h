#pragma once
// The layout rectangle of an interface object: the anchored-rectangle model.
//
// The parent's rectangle is the reference. anchorMin and anchorMax are fractions of it (0 to 1
// on each axis); when they are equal the widget hangs at one point of the parent with the size
// sizeDelta, when they differ the widget stretches with the parent and sizeDelta is added to
// the span between the anchors. anchoredPosition is the offset of the widget's pivot from the
// anchor point (the anchors' span interpolated at the pivot). pivot is the widget's own origin,
// in fractions of its rectangle ((0.5, 0.5) is the centre).
//
// Units: layout units, which are screen pixels times the canvas' scale factor. The object's
// transform is kept in step: its local position is the pivot's position in the parent's
// rectangle (relative to the parent's pivot), so under a canvas its world position is the
// pivot's position in screen pixels. Moving the object through its transform moves the widget
// too: the offset follows the next time the layout is read or placed.
//
// The parent rectangle is the parent object's RectLayout; with none it is a point at the
// parent's origin. A root canvas' rectangle is the whole logical screen whatever its fields
// say. Rotation is not part of the model: rectangles on screen are axis-aligned.
#include <cstdint>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace eng {

template <class T>
class TypeTable;

class RectLayout : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    Vec2 Pivot() const { return pivot; }
    /// The pivot's offset from the anchor point, layout units.
    Vec2 AnchoredPosition() const;
    /// The size added to the anchors' span (the size itself when the anchors meet).
    Vec2 SizeDelta() const { return sizeDelta; }

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);

    /// Width and height of the rectangle, layout units.
    Vec2 Size() const;
    /// Changes sizeDelta so the rectangle gets this size with its current anchors.
    void SetSize(Vec2 size);

    /// The rectangle in the object's own space (origin at the pivot), layout units.
    Rect LocalRect() const;
    /// The rectangle on screen (pixels, origin bottom left), through the transforms' scales.
    Rect ScreenRect() const;
    /// The pivot's world position; under a canvas, screen pixels.
    Vec2 WorldPosition() const;

    /// Moves the object's transform to where the fields put it, then does the same for the
    /// layouts below it. The setters do this themselves; call it after reparenting.
    void Place();

    void Awake() override;

    static void Describe(TypeTable<RectLayout>& t);

private:
    friend class UiSystem;   // places layouts top-down during its walk, one object at a time
    friend class RowLayout;  // reads its children's sizes while it only moves them
    /// While the interface's walk runs, nothing a size depends on changes (it only moves
    /// transforms), so each size is worked out once per walk instead of once per question up
    /// the whole parent chain. Outside a walk sizes are always worked out afresh.
    class SizePass {
    public:
        SizePass();
        ~SizePass();
        SizePass(const SizePass&) = delete;
        SizePass& operator=(const SizePass&) = delete;

    private:
        uint64_t outer_;  // a walk that this one runs inside of, 0 when none
    };
    /// Counts every Place(): each change of a layout's fields, a canvas' scale and a new
    /// layout goes through it, so no layout's size has changed while this stays the same
    /// (the screen and the tree apart).
    static uint64_t Edits();
    /// False while every position any layout wrote is a number: then a written position and
    /// the transform's hold the same value exactly when they hold the same bits, or are +0
    /// and -0.
    static bool AnyNanWritten();
    void Write(Vec2 local);
    Vec2 ComputeSize() const;
    /// Parent's rectangle in the parent's own space (origin at its pivot).
    Rect ParentRect() const;
    /// Where the pivot sits in the parent's space, before anchoredPosition is added.
    Vec2 AnchorReference() const;
    /// Takes a move made through the transform into anchoredPosition.
    void Absorb();
    void PlaceSelf() { PlaceSelf(true); }
    /// mayBeRootCanvas false: the caller knows the object sits below a root canvas.
    void PlaceSelf(bool mayBeRootCanvas);
    void PlaceChildren();

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    bool placed_ = false;            // writtenLocal_ holds what Place wrote
    Vec2 writtenLocal_;              // set through Write
    mutable uint64_t sizePass_ = 0;  // the walk whose size sizeInPass_ holds; 0: none
    mutable Vec2 sizeInPass_;
};

}  // namespace eng
