/*
 * Keeps a path of points and turns each neighbouring pair into one segment, shifted by the offset
 * and mapped through the frame.
 */
#include "engine/physics/EdgeCollider.h"

#include "engine/data/Fields.h"

namespace eng {

void EdgeCollider::Describe(TypeTable<EdgeCollider>& t) {
    t.Field("points", &EdgeCollider::points, kWorldRange);
}

void EdgeCollider::SetPoints(std::vector<Vec2> value) {
    points = std::move(value);
    ShapeChanged();
}

void EdgeCollider::BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const {
    // Three points give two segments; fewer than two give none.
    for (size_t i = 1; i < points.size(); ++i) {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Segment;
        s.a = frame.Point(Offset() + points[i - 1]);
        s.b = frame.Point(Offset() + points[i]);
        out.push_back(s);
    }
}

}  // namespace eng
