#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdint>

#include "engine/render/Sprite.h"

namespace eng {

namespace {

uint32_t BigEndian32(std::string_view data, size_t at) {
    auto b = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(data[at + i]));
    };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

bool IsPng(std::string_view data) {
    return data.size() >= 8 && data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

bool NamedPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".png";
}

// Decodes data (any format SDL_image reads) into 32-bit RGBA; nullptr with error set.
SDL_Surface* Decode(std::string_view data, const std::string& path, std::string& error) {
    static const bool pngReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    (void)pngReady;  // a failed init shows up as a decode error naming the file below
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        error = "cannot decode texture \"" + path + "\": " + IMG_GetError();
        return nullptr;
    }
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) error = "cannot convert texture \"" + path + "\": " + SDL_GetError();
    return rgba;
}

// Decode, held to the size the header gave at load (the file could have changed since).
SDL_Surface* DecodeSized(std::string_view data, const std::string& path, int width, int height,
                         std::string& error) {
    SDL_Surface* s = Decode(data, path, error);
    if (s && (s->w != width || s->h != height)) {
        error = "cannot decode texture \"" + path + "\": not the size its header gives";
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return s;
}

}  // namespace

bool CheckPngStructure(std::string_view data, const std::string& path, int& width, int& height,
                       std::string& error) {
    if (!ReadPngSize(data, path, width, height, error)) return false;
    // Chunks: length (4), type (4), data (length), CRC (4).
    bool imageData = false;
    for (size_t at = 8; at + 12 <= data.size();) {
        const uint64_t length = BigEndian32(data, at);
        const std::string_view type = data.substr(at + 4, 4);
        if (length > 0x7fffffff || at + 12 + length > data.size()) break;
        if (type == "IDAT") imageData = true;
        if (type == "IEND") {
            if (imageData) return true;
            error = "\"" + path + "\": PNG image without image data";
            return false;
        }
        at += 12 + static_cast<size_t>(length);
    }
    error = "\"" + path + "\": PNG image cut short";
    return false;
}

Texture::~Texture() {
    if (surface_) SDL_FreeSurface(surface_);
}

std::string Texture::TakeFile() const {
    std::string file;
    if (!encoded_.empty()) {
        file.swap(encoded_);
    } else if (store_) {
        std::string error;
        if (auto data = store_->ReadFile(path_, error))
            file = std::move(*data);
        else
            decodeError_ = "cannot decode texture \"" + path_ + "\": " + error;
    }
    return file;
}

SDL_Surface* Texture::Surface() const {
    if (surface_ || broken_ || !store_) return surface_;
    std::string file = TakeFile();
    if (file.empty()) {
        broken_ = true;
        return nullptr;
    }
    std::string error;
    surface_ = DecodeSized(file, path_, width_, height_, error);
    if (!surface_) {
        decodeError_ = std::move(error);
        broken_ = true;  // never tried again
    }
    return surface_;
}

void Texture::ReleasePixels() const {
    if (!surface_ || !store_) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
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
    std::unique_ptr<Texture> t(new Texture());
    t->path_ = path;
    // A file named .png is held to being one (its header says what is wrong); other names are
    // any format SDL_image reads.
    if (IsPng(*data) || NamedPng(path)) {
        if (!CheckPngStructure(*data, path, t->width_, t->height_, error)) return nullptr;
        t->store_ = &assets;
        t->encoded_ = std::move(*data);
        return t;
    }
    t->surface_ = Decode(*data, path, error);
    if (!t->surface_) return nullptr;
    t->width_ = t->surface_->w;
    t->height_ = t->surface_->h;
    return t;
}

}  // namespace eng
