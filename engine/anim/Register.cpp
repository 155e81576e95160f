/*
 * Enters Animator in the type registry under the name "Animator" and hands the asset store the
 * loader functions for clips and controllers, keyed by asset type.
 */
#include "engine/anim/Register.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void RegisterAnim(TypeRegistry& types, AssetStore& assets) {
    types.Register<Animator>("Animator");
    assets.SetLoader<AnimationClip>(LoadAnimationClip);
    assets.SetLoader<AnimatorController>(LoadAnimatorController);
}

}  // namespace eng
