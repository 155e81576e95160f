/*
 * Builds sprites that show a whole picture, and reads a PNG's dimensions from its first 24 bytes
 * without decoding it. LoadSprite takes the size from the Texture asset at the same path, and for
 * PNG data that asset got its size through ReadPngSize, so header errors surface from either
 * route.
 */
#include "engine/render/Sprite.h"

#include <cstdint>

#include "engine/base/Runtime.h"
#include "engine/render/Texture.h"

namespace eng {

Vec2 Sprite::WorldSize() const {
    // A density of zero or less gives an empty size instead of a division by zero; 128 pixels at
    // 64 per unit make 2 units.
    if (pixelsPerUnit <= 0) return {};
    return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

namespace {
// The caller must have checked that at + 4 bytes exist. The unsigned char step stops bytes from
// 0x80 up being sign-extended into the higher ones.
uint32_t BigEndian32(std::string_view data, size_t at) {
    auto b = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(data[at + i]));
    };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}
}  // namespace

bool ReadPngSize(std::string_view data, const std::string& path, int& width, int& height,
                 std::string& error) {
    // Signature (8 bytes), then the IHDR chunk: length 13, "IHDR", width, height (big endian).
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (data.size() < kSignature.size() || data.substr(0, kSignature.size()) != kSignature) {
        error = "\"" + path + "\": not a PNG image";
        return false;
    }
    // 8 signature + 4 length + 4 type + 4 width + 4 height = 24, which keeps the reads below in
    // bounds.
    if (data.size() < 24) {
        error = "\"" + path + "\": PNG header cut short";
        return false;
    }
    if (BigEndian32(data, 8) != 13 || data.substr(12, 4) != "IHDR") {
        error = "\"" + path + "\": PNG image without its IHDR header";
        return false;
    }
    uint32_t w = BigEndian32(data, 16), h = BigEndian32(data, 20);
    // The upper bound keeps both casts to int from turning negative; width and height are written
    // only on success.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) {
        error =
            "\"" + path + "\": PNG image of size " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::unique_ptr<Sprite> LoadSprite(AssetStore& assets, const std::string& path,
                                   std::string& error) {
    const Texture* picture = assets.Load<Texture>(path, error);
    if (!picture) return nullptr;
    auto sprite = std::make_unique<Sprite>();
    sprite->textureWidth = picture->Width();
    sprite->textureHeight = picture->Height();
    sprite->texture = path;
    sprite->rect = {0, 0, sprite->textureWidth, sprite->textureHeight};
    // With no current Runtime the sprite keeps its default density.
    if (Runtime* rt = Runtime::Current()) sprite->pixelsPerUnit = rt->Settings().pixelsPerUnit;
    return sprite;
}

}  // namespace eng
