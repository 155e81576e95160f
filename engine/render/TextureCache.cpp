#include "engine/render/TextureCache.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
// Whether every pixel of a 32-bit RGBA surface has full alpha (skies, fills, ground tiles).
bool Opaque(SDL_Surface* s) {
    if (!s || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const Uint32 mask = s->format->Amask;
    if (!mask) return true;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, AssetStore& assets)
    : renderer_(renderer), assets_(assets) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

TextureCache::~TextureCache() {
    for (auto& [path, e] : textures_) Destroy(e);
    if (fallback_.texture) SDL_DestroyTexture(fallback_.texture);
    if (fallback_.pixels) SDL_FreeSurface(fallback_.pixels);
}

void TextureCache::Destroy(Entry& e) {
    if (!e.asset) return;                             // the fallback is shared
    if (e.ref.pixels) SDL_FreeSurface(e.ref.pixels);  // a view: frees no pixels
    if (e.ref.texture) SDL_DestroyTexture(e.ref.texture);
    e.ref = {};
}

SDL_Texture* TextureCache::Make(SDL_Surface* pixels, SDL_Surface*& view) {
    view = nullptr;
    if (!software_) return SDL_CreateTextureFromSurface(renderer_, pixels);
    // The software renderer's texture is a surface of its own: made streaming, its pixels can
    // be read back in place, so the scaled copies need no second copy of the picture.
    const Uint32 format = pixels->format->format;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
    if (!t) return SDL_CreateTextureFromSurface(renderer_, pixels);
    void* at = nullptr;
    int pitch = 0;
    if (SDL_UpdateTexture(t, nullptr, pixels->pixels, pixels->pitch) != 0 ||
        SDL_LockTexture(t, nullptr, &at, &pitch) != 0) {
        SDL_DestroyTexture(t);
        return SDL_CreateTextureFromSurface(renderer_, pixels);
    }
    SDL_UnlockTexture(t);
    // Only where the lock shows the texture's own pixels (it does on SDL's software renderer;
    // a renderer that locks a scratch buffer would not) does the view stand for them.
    const size_t rowBytes = static_cast<size_t>(pixels->w) * 4;
    bool same = true;
    for (int y = 0; y < pixels->h && same; y += std::max(1, pixels->h / 8))
        same = std::memcmp(static_cast<const Uint8*>(at) + y * pitch,
                           static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch,
                           rowBytes) == 0;
    if (same)
        view = SDL_CreateRGBSurfaceWithFormatFrom(at, pixels->w, pixels->h, 32, pitch, format);
    if (!view) {
        SDL_DestroyTexture(t);
        return SDL_CreateTextureFromSurface(renderer_, pixels);
    }
    return t;
}

bool TextureCache::MakeEntry(Entry& e) {
    const Texture& texture = *e.asset;
    SDL_Surface* pixels = texture.Surface();
    if (!pixels) {
        Log::Error("missing texture, drawn as a checkerboard: " + texture.DecodeError());
        e.ref = Fallback();
        e.asset = nullptr;
        return false;
    }
    SDL_Surface* view = nullptr;
    SDL_Texture* made = Make(pixels, view);
    if (!made) {
        Log::Error("cannot make a texture of \"" + texture.Path() +
                   "\", drawn as a checkerboard: " + SDL_GetError());
        e.ref = Fallback();
        e.asset = nullptr;
        return false;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    e.ref.texture = made;
    e.ref.opaque = Opaque(pixels);
    e.ref.width = texture.Width();
    e.ref.height = texture.Height();
    e.ref.source = &e;  // entries stay where they are until erased
    if (view) {
        e.ref.pixels = view;
    } else if (software_) {
        // No view of the texture's pixels: a copy of its own, so that no other user of the
        // asset can free them under it.
        e.ref.pixels = SDL_DuplicateSurface(pixels);
    }  // elsewhere only the software renderer's copies read pixels: none kept
    texture.ReleasePixels();
    return true;
}

TextureCache::Entry& TextureCache::EntryOf(const Texture& texture) {
    auto it = textures_.find(texture.Path());
    if (it != textures_.end()) return it->second;
    Entry& e = textures_.emplace(texture.Path(), Entry{{}, &texture}).first->second;
    MakeEntry(e);
    return e;
}

TextureRef TextureCache::Get(const Texture& texture) {
    Entry& e = EntryOf(texture);
    if (e.ref.Shed()) MakeEntry(e);
    e.directUntil = frame_ + 2;
    return e.ref;
}

TextureRef TextureCache::ForCopies(const Texture& texture) {
    return EntryOf(texture).ref;
}

TextureRef TextureCache::Restored(const Texture& texture) {
    Entry& e = EntryOf(texture);
    if (e.ref.Shed()) MakeEntry(e);
    return e.ref;
}

void TextureCache::Shed(const Texture& texture) {
    auto it = textures_.find(texture.Path());
    if (!software_ || it == textures_.end()) return;
    Entry& e = it->second;
    if (!e.asset || !e.ref || frame_ < e.directUntil || e.ref.width * e.ref.height < kLargePixels)
        return;
    if (e.ref.pixels) SDL_FreeSurface(e.ref.pixels);
    SDL_DestroyTexture(e.ref.texture);
    e.ref.pixels = nullptr;
    e.ref.texture = nullptr;  // size, opacity and source stay: its copies are still known
}

size_t TextureCache::ShedCount() const {
    size_t n = 0;
    for (const auto& [path, e] : textures_) n += e.ref.Shed() ? 1 : 0;
    return n;
}

TextureRef TextureCache::Get(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end() && !it->second.ref.Shed()) {
        if (it->second.asset) it->second.directUntil = frame_ + 2;
        return it->second.ref;
    }
    std::string error;
    const Texture* texture = assets_.Load<Texture>(path, error);
    if (!texture) {
        if (failed_.insert(path).second)
            Log::Error("missing texture, drawn as a checkerboard: " + error);
        TextureRef f = Fallback();
        textures_.emplace(path, Entry{f, nullptr});
        return f;
    }
    return Get(*texture);
}

size_t TextureCache::Bytes() const {
    size_t bytes = 0;
    for (const auto& [path, e] : textures_)
        if (e.asset && e.ref) bytes += static_cast<size_t>(e.ref.width) * e.ref.height * 4;
    return bytes;
}

void TextureCache::ReleaseLarge(const std::unordered_set<std::string>& keep,
                                const std::function<void(const void*)>& released) {
    bool freed = false;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Entry& e = it->second;
        if (!e.asset || (!e.ref && !e.ref.Shed()) || keep.count(it->first) ||
            e.ref.width * e.ref.height < kLargePixels) {
            ++it;
            continue;
        }
        if (released) released(e.ref.source);
        Destroy(e);
        it = textures_.erase(it);
        freed = true;
    }
#if defined(__GLIBC__)
    // What the scene before left in the heap goes back to the system before the new scene's
    // pictures are made.
    if (freed) malloc_trim(0);
#else
    (void)freed;
#endif
}

TextureRef TextureCache::Fallback() {
    if (fallback_.texture) return fallback_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    auto* px = static_cast<Uint32*>(s->pixels);
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
    Uint32 black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px[y * (s->pitch / 4) + x] = ((x / 4 + y / 4) % 2) ? black : magenta;
    fallback_.texture = SDL_CreateTextureFromSurface(renderer_, s);
    if (!fallback_.texture) {
        SDL_FreeSurface(s);
        return {};
    }
    fallback_.pixels = s;
    fallback_.width = fallback_.height = 8;
    return fallback_;
}

}  // namespace eng
