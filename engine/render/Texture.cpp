#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

Texture::~Texture() {
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<Texture> Texture::FromSurface(std::string path, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return nullptr;
    }
    std::unique_ptr<Texture> t(new Texture());
    t->path_ = std::move(path);
    t->surface_ = rgba;
    t->width_ = rgba->w;
    t->height_ = rgba->h;
    return t;
}

std::unique_ptr<Texture> Texture::Load(const AssetStore& assets, const std::string& path,
                                       std::string& error) {
    auto data = assets.ReadFile(path, error);
    if (!data) return nullptr;
    static const bool pngReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    (void)pngReady;  // a failed init shows up as a load error naming the file below
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        error = "cannot decode texture \"" + path + "\": " + IMG_GetError();
        return nullptr;
    }
    auto t = FromSurface(path, surface);
    if (!t) error = "cannot convert texture \"" + path + "\": " + SDL_GetError();
    return t;
}

}  // namespace eng
