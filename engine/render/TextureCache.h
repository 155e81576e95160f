#pragma once
// The textures of one SDL renderer, made once per picture file from the decoded Texture asset.
// A file that cannot be loaded is reported once (naming it) and drawn as a magenta and black
// checkerboard, so a missing picture shows clearly and never stops the frame.
#include <string>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class AssetStore;
class Texture;

/// A texture with the pixels it was made from (kept by the asset, or by the cache).
struct TextureRef {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;
    int width = 0, height = 0;
    /// Every pixel fully opaque: drawn untinted and unturned it needs no blending.
    bool opaque = false;
    explicit operator bool() const { return texture != nullptr; }
};

class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, AssetStore& assets);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture for a picture file under the assets folder (the fallback when it fails).
    TextureRef Get(const std::string& path);
    /// The texture for an asset already loaded.
    TextureRef Get(const Texture& texture);
    TextureRef Fallback();
    size_t Count() const { return textures_.size(); }

private:
    SDL_Renderer* renderer_;
    AssetStore& assets_;
    std::unordered_map<std::string, TextureRef> textures_;
    std::unordered_set<std::string> failed_;
    TextureRef fallback_;
};

}  // namespace eng
