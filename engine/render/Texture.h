#pragma once
// A picture file decoded once: the pixels every renderer's textures are made from.
// Loaded through the AssetStore (so a phone reads it from its package) with SDL_image.
#include <memory>
#include <string>

#include "engine/data/AssetStore.h"

struct SDL_Surface;

namespace eng {

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// The path under the assets folder.
    const std::string& Path() const { return path_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The decoded pixels (32-bit RGBA); owned by the texture.
    SDL_Surface* Surface() const { return surface_; }

    /// Reads and decodes a PNG (or another format SDL_image knows); nullptr and error naming
    /// the file when it is missing or broken.
    static std::unique_ptr<Texture> Load(const AssetStore& assets, const std::string& path,
                                         std::string& error);
    /// A texture made from pixels in memory (tests, generated pictures). Takes the surface.
    static std::unique_ptr<Texture> FromSurface(std::string path, SDL_Surface* surface);

private:
    Texture() = default;
    std::string path_;
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
};

template <>
struct IsAsset<Texture> : std::true_type {};

}  // namespace eng
