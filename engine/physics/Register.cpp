/*
 * Enters the physics components in the type registry under fixed names; the base Collider goes in
 * ahead of the three shapes that name it as their base.
 */
#include "engine/physics/Register.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void RegisterPhysics(TypeRegistry& types, AssetStore& assets) {
    (void)assets;  // the physics owns no asset types
    types.Register<Rigidbody>("Rigidbody");
    types.Register<Collider>("Collider");
    types.Register<BoxCollider, Collider>("BoxCollider");
    types.Register<CircleCollider, Collider>("CircleCollider");
    types.Register<EdgeCollider, Collider>("EdgeCollider");
}

}  // namespace eng
