#include "engine/ui/RowLayout.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"

namespace eng {

void RowLayout::Describe(TypeTable<RowLayout>& t) {
    t.Field("spacing", &RowLayout::spacing);
}

void RowLayout::Gather() {
    Object* o = GetObject();
    children_.clear();
    for (auto& child : o->Children()) {
        auto* layout = child->GetComponent<RectLayout>();
        if (!layout) continue;
        children_.push_back({child.get(), layout, child->GetComponent<Graphic>()});
    }
    keptStructure_ = Object::StructureVersion();
    keptObject_ = o;
    arranged_ = false;
}

bool RowLayout::Shows(const Child& c) const {
    if (c.object->Removed() || !c.object->ActiveSelf()) return false;
    // A widget that draws nothing (its picture switched off) takes no place in the row.
    return !c.graphic || c.graphic->Enabled();
}

bool RowLayout::StillArranged() const {
    if (!arranged_ || arrangedEdits_ != RectLayout::Edits() || arrangedSpacing_ != spacing ||
        !(arrangedScreen_ == Canvas::ScreenSize()))
        return false;
    size_t next = 0;
    for (const Child& c : children_) {
        if (!Shows(c)) continue;
        if (next == put_.size() || put_[next].layout != c.layout) return false;
        // A move through the transform (or one taken into the offset since) shows here.
        if (c.layout->AnchoredPosition().x != put_[next].x) return false;
        ++next;
    }
    return next == put_.size();
}

void RowLayout::Arrange() {
    Object* o = GetObject();
    if (!o) return;
    // The children, their components and the switches only change with the structure; the
    // activity and graphics' switches are read afresh below all the same.
    if (keptObject_ != o || keptStructure_ != Object::StructureVersion()) Gather();
    if (StillArranged()) return;
    // Moving the children changes no size, so each size is worked out once here, not once
    // per question up the whole parent chain.
    RectLayout::SizePass pass;
    shown_.clear();
    float total = 0;
    for (const Child& c : children_) {
        if (!Shows(c)) continue;
        shown_.push_back(c.layout);
        total += c.layout->Size().x;
    }
    put_.clear();
    arranged_ = true;
    arrangedSpacing_ = spacing;
    arrangedScreen_ = Canvas::ScreenSize();
    if (shown_.empty()) {
        arrangedEdits_ = RectLayout::Edits();
        return;
    }
    total += spacing * float(shown_.size() - 1);
    float left = -total / 2;
    for (RectLayout* layout : shown_) {
        const float width = layout->Size().x;
        const float x = left + width * layout->Pivot().x;
        const Vec2 at = layout->AnchoredPosition();
        if (at.x != x) layout->SetAnchoredPosition({x, at.y});
        put_.push_back({layout, layout->AnchoredPosition().x});
        left += width + spacing;
    }
    arrangedEdits_ = RectLayout::Edits();
}

}  // namespace eng
