/*
 * Registers AudioSource under the name scene data uses and makes LoadAudioClip the asset store's
 * loader for clips.
 */
#include "engine/audio/Register.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void RegisterAudio(TypeRegistry& types, AssetStore& assets) {
    types.Register<AudioSource>("AudioSource");
    assets.SetLoader<AudioClip>(LoadAudioClip);
}

}  // namespace eng
