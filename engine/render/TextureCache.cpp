#include "engine/render/TextureCache.h"

#include <SDL.h>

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
    : renderer_(renderer), assets_(assets) {}

TextureCache::~TextureCache() {
    for (auto& [path, t] : textures_)
        if (t.texture && t.texture != fallback_.texture) SDL_DestroyTexture(t.texture);
    if (fallback_.texture) SDL_DestroyTexture(fallback_.texture);
    if (fallback_.pixels) SDL_FreeSurface(fallback_.pixels);
}

TextureRef TextureCache::Get(const Texture& texture) {
    auto it = textures_.find(texture.Path());
    if (it != textures_.end()) return it->second;
    TextureRef ref;
    SDL_Surface* pixels = texture.Surface();
    if (!pixels) {
        Log::Error("missing texture, drawn as a checkerboard: " + texture.DecodeError());
        ref = Fallback();
        textures_.emplace(texture.Path(), ref);
        return ref;
    }
    ref.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
    if (ref.texture) {
        SDL_SetTextureBlendMode(ref.texture, SDL_BLENDMODE_BLEND);
        ref.pixels = pixels;
        ref.opaque = Opaque(pixels);
        ref.width = texture.Width();
        ref.height = texture.Height();
    } else {
        Log::Error("cannot make a texture of \"" + texture.Path() +
                   "\", drawn as a checkerboard: " + SDL_GetError());
        ref = Fallback();
    }
    textures_.emplace(texture.Path(), ref);
    return ref;
}

TextureRef TextureCache::Get(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    std::string error;
    const Texture* texture = assets_.Load<Texture>(path, error);
    if (!texture) {
        if (failed_.insert(path).second)
            Log::Error("missing texture, drawn as a checkerboard: " + error);
        TextureRef f = Fallback();
        textures_.emplace(path, f);
        return f;
    }
    return Get(*texture);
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
