#pragma once

namespace eng {

class TypeRegistry;
class AssetStore;

/// The audio types scene data may name (AudioSource) and the loader of audio clips.
void RegisterAudio(TypeRegistry& types, AssetStore& assets);

}  // namespace eng
