#pragma once
// A canvas: the root of an interface tree, drawn after the world. Canvases draw in order of
// sortOrder (lower first, so higher ones lie on top; equal orders by when they were enabled).
//
// A root canvas (one with no canvas above it) covers the whole logical screen: the project's
// reference resolution fitted to the display's shape (ProjectSettings::ScreenFor: the
// reference height kept and the width widened up to 21:9, the reference width kept and the
// height grown down to 4:3), so anchors decide where each element goes on a wider or narrower
// screen. Its object's
// rectangle is that screen divided by scaleFactor and its scale is scaleFactor, so widgets are
// laid out in layout units and land on screen in pixels. A canvas nested inside another is laid
// out like any widget and draws as part of its root canvas.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace eng {

template <class T>
class TypeTable;

class Canvas : public Component {
public:
    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int order) { sortOrder = order; }
    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float factor);
    /// True when no canvas sits above this one.
    bool IsRoot() const;
    /// The logical screen in pixels (ProjectSettings::Screen).
    static Vec2 ScreenSize();

    /// Enabled canvases, in order of enabling.
    static const std::vector<Canvas*>& All();
    /// Enabled root canvases in draw order (sortOrder, then order of enabling).
    static std::vector<Canvas*> RootsInDrawOrder();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeTable<Canvas>& t);

private:
    int sortOrder = 0;
    float scaleFactor = 1;
};

}  // namespace eng
