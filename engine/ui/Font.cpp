/*
 * Loads a font file whole into memory after checking its extension and leading bytes. A failure
 * returns null with the reason in error.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cctype>

namespace eng {
namespace {
// Takes s by value to lower-case its own copy, so "A.TTF" matches; suffix must already be lower
// case. The size check keeps the subtraction from wrapping.
bool EndsWith(std::string s, const std::string& suffix) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The first four bytes of TrueType, OpenType and font collection files.
bool HasFontSignature(const std::string& data) {
    if (data.size() < 12) return false;
    std::string tag = data.substr(0, 4);
    // The explicit length 4 is needed because the tag starts with a zero byte, which would end a
    // plain C string.
    return tag == std::string("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" || tag == "ttcf";
}
}  // namespace

std::unique_ptr<Font> LoadFont(AssetStore& assets, const std::string& path, std::string& error) {
    if (!EndsWith(path, ".ttf") && !EndsWith(path, ".otf")) {
        error = "font \"" + path + "\" is not a .ttf or .otf file";
        return nullptr;
    }
    std::string readError;
    auto data = assets.ReadFile(path, readError);
    if (!data) {
        // An empty readError means the file is missing; otherwise the store's own message is
        // passed on.
        error = readError.empty() ? "font \"" + path + "\" does not exist" : readError;
        return nullptr;
    }
    if (!HasFontSignature(*data)) {
        error = "font \"" + path + "\" is not a TrueType or OpenType font";
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    font->path = path;
    font->data = std::move(*data);
    return font;
}

}  // namespace eng
