#pragma once
// A row of widgets centred in their parent: each frame the children that are shown (active,
// and drawn when they are a picture or a text) are placed side by side, spacing apart, the row
// as a whole centred on the parent's anchor point. A child that is hidden leaves no hole: the
// others close up and stay centred (a result screen's buttons with or without "next").
// Only the children's horizontal offsets are set; their anchors, sizes and heights are theirs.
#include <cstdint>
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"

namespace eng {

template <class T>
class TypeTable;
class Graphic;
class Object;
class RectLayout;

class RowLayout : public Behaviour {
public:
    float Spacing() const { return spacing; }
    void SetSpacing(float s) { spacing = s; }
    /// Places the shown children now (Update does it every frame).
    void Arrange();

    void Start() override { Arrange(); }
    void Update() override { Arrange(); }

    static void Describe(TypeTable<RowLayout>& t);

private:
    // The children with a layout as of keptStructure_, each with its first layout and graphic.
    struct Child {
        const Object* object;
        RectLayout* layout;
        const Graphic* graphic;
    };
    // What the last arrangement placed: it stands while the same children are shown, no
    // layout's field, size or scale changed (RectLayout::Edits) and nothing moved them.
    struct Put {
        const RectLayout* layout;
        float x;
    };
    void Gather();
    bool Shows(const Child& c) const;
    bool StillArranged() const;

    float spacing = 0;
    uint64_t keptStructure_ = ~uint64_t{0};
    const Object* keptObject_ = nullptr;
    std::vector<Child> children_;
    bool arranged_ = false;
    uint64_t arrangedEdits_ = 0;
    float arrangedSpacing_ = 0;
    Vec2 arrangedScreen_;
    std::vector<Put> put_;
    std::vector<RectLayout*> shown_;  // scratch
};

}  // namespace eng
