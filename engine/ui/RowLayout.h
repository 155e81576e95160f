#pragma once
// A row of widgets centred in their parent: each frame the children that are shown (active,
// and drawn when they are a picture or a text) are placed side by side, spacing apart, the row
// as a whole centred on the parent's anchor point. A child that is hidden leaves no hole: the
// others close up and stay centred (a result screen's buttons with or without "next").
// Only the children's horizontal offsets are set; their anchors, sizes and heights are theirs.
#include "engine/base/Behaviour.h"

namespace eng {

template <class T>
class TypeTable;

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
    float spacing = 0;
};

}  // namespace eng
