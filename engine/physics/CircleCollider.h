#pragma once
// A circle centred on the collider's offset. Under a non-uniform scale the larger axis sets
// the radius.
#include "engine/physics/Collider.h"

namespace eng {

class CircleCollider : public Collider {
public:
    static void Describe(TypeTable<CircleCollider>& t);

    /// In the object's own space (scaled with it).
    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    void BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const override;

private:
    float radius = 0.5f;
};

}  // namespace eng
