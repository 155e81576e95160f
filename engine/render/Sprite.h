#pragma once
// A sprite: a rectangle of a texture image with a pivot and a pixel density. Sprites are assets
// ("sprites/heroes/red_fly_00.png" is the whole image). Its picture is loaded with it as the
// Texture asset it is drawn from: the file read once and its structure checked whole, so a
// damaged picture is refused with the level that names it; the pixels are decoded only when
// first drawn, so headless runs never decode them.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Math.h"
#include "engine/data/AssetStore.h"

namespace eng {

/// A rectangle of texture pixels: x, y from the image's top left corner, rows going down.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct Sprite {
    /// The image file under the assets folder.
    std::string texture;
    /// The part of the image this sprite shows.
    PixelRect rect;
    /// The point that sits on the object's position, from (0, 0) the lower left corner of the
    /// rectangle to (1, 1) its upper right.
    Vec2 pivot{0.5f, 0.5f};
    /// Texture pixels per world unit (the project's pixelsPerUnit unless set otherwise).
    float pixelsPerUnit = 64;
    int textureWidth = 0;
    int textureHeight = 0;

    /// Size in world units at scale 1.
    Vec2 WorldSize() const;
};

template <>
struct IsAsset<Sprite> : std::true_type {};

/// Width and height of a PNG image from its header. False with error set (naming path) when
/// the data is not a PNG image.
bool ReadPngSize(std::string_view data, const std::string& path, int& width, int& height,
                 std::string& error);

/// The asset loader: the whole image at path, at the project's pixels per unit, pivot centred.
/// Loads the Texture asset at path too; fails (error naming the file) when that fails.
std::unique_ptr<Sprite> LoadSprite(AssetStore& assets, const std::string& path, std::string& error);

}  // namespace eng
