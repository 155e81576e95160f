#pragma once
// The physics folder's types for scene data: Rigidbody, BoxCollider, CircleCollider,
// EdgeCollider (and their base Collider, whose fields they share).

namespace eng {

class TypeRegistry;
class AssetStore;

void RegisterPhysics(TypeRegistry& types, AssetStore& assets);

}  // namespace eng
