#pragma once
// The textures of one SDL renderer, made once per picture file from the decoded Texture asset.
// A file that cannot be loaded is reported once (naming it) and drawn as a magenta and black
// checkerboard, so a missing picture shows clearly and never stops the frame.
//
// One copy of the pixels: once a texture is made the asset's decoded pixels are let go. The
// software renderer's scaled copies are cut from the texture's own pixels (its textures are
// plain memory), so there too nothing else is kept. Large textures (backdrops) can be freed
// when a scene no longer draws them (ReleaseLarge); the small ones are kept for the run.
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class AssetStore;
class Texture;

/// A texture with the pixels it was made from: on the software renderer a view of the
/// texture's own pixels, elsewhere none (nothing reads them there).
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
    /// Textures of at least this many pixels count as large (a 1024 x 512 backdrop does).
    static constexpr int kLargePixels = 512 * 512;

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
    /// Bytes of pixels the textures hold.
    size_t Bytes() const;

    /// Frees every large texture whose picture file is not in keep; before each is destroyed,
    /// released(texture) lets its users drop what they made from it. Made again on its next Get.
    void ReleaseLarge(const std::unordered_set<std::string>& keep,
                      const std::function<void(SDL_Texture*)>& released);

private:
    struct Entry {
        TextureRef ref;
        const Texture* asset = nullptr;  // nullptr for the fallback
    };
    /// A texture of pixels; on the software renderer its pixels' view goes to view.
    SDL_Texture* Make(SDL_Surface* pixels, SDL_Surface*& view);
    void Destroy(Entry& e);

    SDL_Renderer* renderer_;
    AssetStore& assets_;
    bool software_ = false;
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_set<std::string> failed_;
    TextureRef fallback_;
};

}  // namespace eng
