#pragma once
// The animation folder's types: sprites and sprite renderers, clips, controllers, animators.

namespace eng {

class TypeRegistry;
class AssetStore;

/// Registers SpriteRenderer and Animator and the loaders of Sprite, AnimationClip and
/// AnimatorController.
void RegisterAnim(TypeRegistry& types, AssetStore& assets);

}  // namespace eng
