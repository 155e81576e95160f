#pragma once
// A rectangle centred on the collider's offset, rotated with its object.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    static void Describe(TypeTable<BoxCollider>& t);

    /// Width and height in the object's own space (scaled with it).
    Vec2 Size() const { return size; }
    void SetSize(Vec2 value);

protected:
    void BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const override;

private:
    Vec2 size{1, 1};
};

}  // namespace eng
