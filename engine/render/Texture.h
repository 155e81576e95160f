#pragma once
// A picture file: the pixels every renderer's textures are made from.
// Loaded through the AssetStore (so a phone reads it from its package) with SDL_image.
// A PNG is checked at load (signature, header, its chunks whole up to the end marker) and
// decoded only when its pixels are first asked for, so loading a level costs no decoding and
// headless runs never decode at all; other formats are decoded at load. Once a renderer has
// made its texture the decoded pixels can be let go (ReleasePixels); a PNG is then read and
// decoded again if its pixels are ever asked for again, so a picture drawn keeps neither its
// file nor its pixels here.
//
// A PNG can be decoded ahead on a worker thread (DecodeAhead) while a loading screen runs;
// asking for its pixels before that is done waits for it, or decodes on the spot when no
// worker has begun it. The browser has no threads: there it is decoded when first asked for.
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/AssetStore.h"

struct SDL_Surface;

namespace eng {

struct PictureDecode;

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// The path under the assets folder.
    const std::string& Path() const { return path_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The decoded pixels (32-bit RGBA; owned by the texture), decoded on the first call;
    /// nullptr when the data does not decode (DecodeError says why, naming the file).
    SDL_Surface* Surface() const;
    bool Decoded() const { return surface_ != nullptr; }
    /// Frees the decoded pixels, or drops a decode ahead, when they can be decoded again (a
    /// PNG; not a picture made in memory or decoded at load). Any SDL_Surface* from Surface()
    /// is then invalid.
    void ReleasePixels() const;
    const std::string& DecodeError() const { return decodeError_; }
    /// Starts decoding a PNG on a worker thread, unless it is decoded, being decoded, known
    /// broken, or there are no threads (then Surface() decodes it when asked).
    void DecodeAhead() const;
    /// Whether a decode started by DecodeAhead has not been taken by Surface() yet.
    bool DecodingAhead() const { return job_ != nullptr; }

    /// Reads a PNG and checks its structure (or reads and decodes another format SDL_image
    /// knows); nullptr and error naming the file when it is missing or broken.
    static std::unique_ptr<Texture> Load(const AssetStore& assets, const std::string& path,
                                         std::string& error);
    /// A texture made from pixels in memory (tests, generated pictures). Takes the surface.
    static std::unique_ptr<Texture> FromSurface(std::string path, SDL_Surface* surface);

private:
    Texture() = default;
    /// The PNG's file: kept from the load until first decoded, read again after that.
    std::string TakeFile() const;

    std::string path_;
    int width_ = 0, height_ = 0;
    const AssetStore* store_ = nullptr;  // set for a PNG: its file can be read again
    mutable SDL_Surface* surface_ = nullptr;
    mutable std::string encoded_;  // the PNG's file until it is first decoded
    mutable bool broken_ = false;  // did not decode: never tried again
    mutable std::string decodeError_;
    mutable std::shared_ptr<PictureDecode> job_;  // a decode on a worker (never in the browser)
};

/// Whether data is a whole PNG file by its structure: the signature, a sound IHDR header, and
/// chunks whose lengths fit the data up to the IEND marker, with image data among them. It
/// reads no pixels, so damage inside the compressed data shows only when decoding. False with
/// error set (naming path) otherwise.
bool CheckPngStructure(std::string_view data, const std::string& path, int& width, int& height,
                       std::string& error);

template <>
struct IsAsset<Texture> : std::true_type {};

}  // namespace eng
