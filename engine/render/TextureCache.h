#pragma once
// The textures of one SDL renderer, made once per picture file from the decoded Texture asset.
// A file that cannot be loaded is reported once (naming it) and drawn as a magenta and black
// checkerboard, so a missing picture shows clearly and never stops the frame.
//
// One copy of the pixels: once a texture is made the asset's decoded pixels are let go. The
// software renderer's scaled copies are cut from the texture's own pixels (its textures are
// plain memory), so there too nothing else is kept; and once a large picture (a backdrop) is
// drawn only through its scaled copy, the texture itself goes too (Shed), made again from the
// picture's file when a copy at another size is wanted. Large textures can be freed when a
// scene no longer draws them (ReleaseLarge); the small ones are kept for the run.
#include <cstdint>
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
    /// What copies made from it are known by (nullptr: the texture): the same while a
    /// picture's texture is let go and made again.
    const void* source = nullptr;
    explicit operator bool() const { return texture != nullptr; }
    /// A picture whose texture was let go: only its copies can be drawn until it is made again.
    bool Shed() const { return !texture && source; }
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
    /// The texture for drawing through scaled copies only: as Get, but a shed picture stays
    /// shed (its reference has no texture) and this is no use of the texture itself.
    TextureRef ForCopies(const Texture& texture);
    /// A shed picture's texture made again (decoded from its file) to make a copy from; not a
    /// use of the texture itself either.
    TextureRef Restored(const Texture& texture);
    /// On the software renderer, lets a large picture's texture go after a scaled copy of it
    /// was drawn in its place, unless the texture itself was drawn (Get) in this frame or the
    /// one before.
    void Shed(const Texture& texture);
    /// Call once per drawn frame.
    void EndFrame() { ++frame_; }
    TextureRef Fallback();
    /// Whether the picture file has its texture (or its fallback, or copies of a shed one).
    bool Has(const std::string& path) const { return textures_.count(path) != 0; }
    size_t Count() const { return textures_.size(); }
    /// Bytes of pixels the textures hold.
    size_t Bytes() const;

    /// Frees every large texture whose picture file is not in keep; before each is destroyed,
    /// released(source) lets its users drop what they made from it (source as in TextureRef).
    /// Made again on its next Get.
    void ReleaseLarge(const std::unordered_set<std::string>& keep,
                      const std::function<void(const void*)>& released);
    /// Pictures whose texture was let go after a copy of it (Shed).
    size_t ShedCount() const;

private:
    struct Entry {
        TextureRef ref;
        const Texture* asset = nullptr;  // nullptr for the fallback
        uint64_t directUntil = 0;        // not shed before this frame: the texture was drawn
    };
    /// A texture of pixels; on the software renderer its pixels' view goes to view.
    SDL_Texture* Make(SDL_Surface* pixels, SDL_Surface*& view);
    /// The entry's texture made from its asset's pixels (decoded again after a shed); false
    /// when they cannot be had (the error is logged and the entry becomes the fallback).
    bool MakeEntry(Entry& e);
    /// The entry of a picture, made on first use.
    Entry& EntryOf(const Texture& texture);
    void Destroy(Entry& e);

    SDL_Renderer* renderer_;
    AssetStore& assets_;
    bool software_ = false;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_set<std::string> failed_;
    TextureRef fallback_;
};

}  // namespace eng
