#pragma once
// The drawing side's types in the type table, and its asset loaders.

namespace eng {

class TypeRegistry;
class AssetStore;

/// Registers Camera, SpriteRenderer and QuadRenderer with their fields, and the loaders of the
/// Sprite and Texture assets.
void RegisterRender(TypeRegistry& types, AssetStore& assets);

}  // namespace eng
