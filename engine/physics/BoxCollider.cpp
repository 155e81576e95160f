/*
 * Turns a size in the object's own space into one box in the body's frame, rebuilt when the size
 * changes.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/data/Fields.h"

namespace eng {

void BoxCollider::Describe(TypeTable<BoxCollider>& t) {
    t.Field("size", &BoxCollider::size, kWorldRange);
}

void BoxCollider::SetSize(Vec2 value) {
    if (size == value) return;
    size = value;
    ShapeChanged();
}

void BoxCollider::BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = frame.Point(Offset());
    // A mirrored axis still needs a positive extent: size 2 at scale -3 gives half 3.
    s.half = {std::fabs(size.x * frame.scale.x) / 2, std::fabs(size.y * frame.scale.y) / 2};
    s.angle = frame.rotation;
    out.push_back(s);
}

}  // namespace eng
