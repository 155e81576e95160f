#pragma once
// A font asset: a TrueType or OpenType file under the assets folder (fonts/...). The file's bytes
// are kept so the drawing side can open it at any size without touching the file system again.
#include <memory>
#include <string>

#include "engine/data/AssetStore.h"

namespace eng {

struct Font {
    std::string path;  ///< under the assets folder, e.g. "fonts/PixelOperator.ttf"
    std::string data;  ///< the whole file
};

template <>
struct IsAsset<Font> : std::true_type {};

/// The AssetStore loader: reads the file and checks that it is a font file.
std::unique_ptr<Font> LoadFont(AssetStore& assets, const std::string& path, std::string& error);

}  // namespace eng
