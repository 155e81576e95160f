/*
 * Connects component names with their types, and asset types with the functions that load them, in
 * the two registries passed in.
 */
#include "engine/render/Register.h"

#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace eng {

void RegisterRender(TypeRegistry& types, AssetStore& assets) {
    types.Register<Camera>("Camera");
    types.Register<SpriteRenderer>("SpriteRenderer");
    types.Register<QuadRenderer>("QuadRenderer");
    assets.SetLoader<Sprite>(LoadSprite);
    // Captures nothing, so the stored loader depends on nothing from this call.
    assets.SetLoader<Texture>([](AssetStore& store, const std::string& path, std::string& error) {
        return Texture::Load(store, path, error);
    });
}

}  // namespace eng
