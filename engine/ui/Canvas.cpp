/*
 * Keeps a shared list of enabled canvases and derives from it the root canvases in draw order.
 * OnEnable and OnDisable maintain the list, while Awake and scale changes have the object's
 * RectLayout placed again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectLayout.h"

namespace eng {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

void Canvas::Describe(TypeTable<Canvas>& t) {
    t.Field("sortOrder", &Canvas::sortOrder).Field("scaleFactor", &Canvas::scaleFactor);
}

void Canvas::SetScaleFactor(float factor) {
    // Zero, negative and NaN factors all become 1.
    scaleFactor = factor > 0 ? factor : 1;
    if (auto* layout = GetObject()->GetComponent<RectLayout>()) layout->Place();
}

// Walks every ancestor; removed or disabled canvases don't count, so a nested canvas becomes a
// root while those above it are disabled.
bool Canvas::IsRoot() const {
    for (Object* o = GetObject() ? GetObject()->Parent() : nullptr; o; o = o->Parent())
        for (auto& component : o->Components())
            if (auto* c = ComponentCast<Canvas>(component.get());
                c && !c->Removed() && c->Enabled())
                return false;
    return true;
}

Vec2 Canvas::ScreenSize() {
    if (auto* rt = Runtime::Current()) return rt->Settings().Screen();
    return ProjectSettings{}.Screen();
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

std::vector<Canvas*> Canvas::RootsInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry())
        if (c->IsRoot()) roots.push_back(c);
    // The stable sort keeps enabling order among equals: orders 5, 0, 0 draw as second, third,
    // first.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

void Canvas::Awake() {
    // Scene data fills the field without going through SetScaleFactor(), so a bad value is caught
    // here, before the layout is placed.
    if (scaleFactor <= 0) scaleFactor = 1;
    auto* layout = GetObject()->GetComponent<RectLayout>();
    if (!layout) layout = GetObject()->AddComponent<RectLayout>();
    layout->Place();
}

void Canvas::OnEnable() {
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    if (auto* layout = GetObject()->GetComponent<RectLayout>()) layout->Place();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

}  // namespace eng
