#include "engine/ui/RowLayout.h"

#include <vector>

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"

namespace eng {

void RowLayout::Describe(TypeTable<RowLayout>& t) {
    t.Field("spacing", &RowLayout::spacing);
}

void RowLayout::Arrange() {
    Object* o = GetObject();
    if (!o) return;
    // Moving the children changes no size, so each size is worked out once here, not once
    // per question up the whole parent chain.
    RectLayout::SizePass pass;
    std::vector<RectLayout*> shown;
    float total = 0;
    for (auto& child : o->Children()) {
        if (child->Removed() || !child->ActiveSelf()) continue;
        auto* layout = child->GetComponent<RectLayout>();
        if (!layout) continue;
        // A widget that draws nothing (its picture switched off) takes no place in the row.
        if (auto* g = child->GetComponent<Graphic>(); g && !g->Enabled()) continue;
        shown.push_back(layout);
        total += layout->Size().x;
    }
    if (shown.empty()) return;
    total += spacing * float(shown.size() - 1);
    float left = -total / 2;
    for (RectLayout* layout : shown) {
        const float width = layout->Size().x;
        const float x = left + width * layout->Pivot().x;
        const Vec2 at = layout->AnchoredPosition();
        if (at.x != x) layout->SetAnchoredPosition({x, at.y});
        left += width + spacing;
    }
}

}  // namespace eng
