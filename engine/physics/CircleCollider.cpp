/*
 * Turns a radius in the object's own space into one circle in the body's frame, rebuilt when the
 * radius changes.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Fields.h"

namespace eng {

void CircleCollider::Describe(TypeTable<CircleCollider>& t) {
    t.Field("radius", &CircleCollider::radius, kWorldRange);
}

void CircleCollider::SetRadius(float value) {
    if (radius == value) return;
    radius = value;
    ShapeChanged();
}

void CircleCollider::BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = frame.Point(Offset());
    // Mirrored axes count by magnitude: radius 0.5 at scale (2, -3) gives 1.5.
    s.radius = radius * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
    out.push_back(s);
}

}  // namespace eng
