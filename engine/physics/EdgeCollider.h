#pragma once
// An open line through its points (object space, shifted by the offset), solid from both
// sides: floors, ceilings and slopes drawn as a path. It encloses no area, so a point is never
// inside it and it adds no mass.
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class EdgeCollider : public Collider {
public:
    static void Describe(TypeTable<EdgeCollider>& t);

    const std::vector<Vec2>& Points() const { return points; }
    void SetPoints(std::vector<Vec2> value);

protected:
    void BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace eng
