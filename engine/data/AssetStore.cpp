#include "engine/data/AssetStore.h"

#include <SDL.h>

namespace eng {
namespace {
AssetStore* current = nullptr;
}

AssetStore::AssetStore(std::string root) : root_(std::move(root)) {
    current = this;
}

AssetStore::~AssetStore() {
    cache_.clear();
    if (current == this) current = nullptr;
}

AssetStore* AssetStore::Current() {
    return current;
}

std::string AssetStore::FullPath(const std::string& path) const {
    if (root_.empty()) return path;
    return root_ + "/" + path;
}

std::optional<std::string> AssetStore::ReadFile(const std::string& path, std::string& error) const {
    if (path.find("..") != std::string::npos) {
        error = "asset path \"" + path + "\" leaves the assets folder";
        return std::nullopt;
    }
    if (auto it = memory_.find(path); it != memory_.end()) return it->second;
    // SDL's reader: plain files on desktop, the package's assets on a phone.
    SDL_RWops* rw = SDL_RWFromFile(FullPath(path).c_str(), "rb");
    if (!rw) {
        error = "cannot open \"" + path + "\"";
        return std::nullopt;
    }
    std::string data;
    Sint64 size = SDL_RWsize(rw);
    // A folder opens like a file on some systems and claims an absurd size: reserve only what
    // an asset could plausibly take, and call it no file when it then gives nothing.
    constexpr Sint64 kLargestReserve = Sint64{256} << 20;
    if (size > 0 && size <= kLargestReserve) data.reserve(static_cast<size_t>(size));
    char buffer[16384];
    size_t n;
    while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) data.append(buffer, n);
    SDL_RWclose(rw);
    if (data.empty() && size > 0) {
        error = "cannot read \"" + path + "\": not a file";
        return std::nullopt;
    }
    return data;
}

bool AssetStore::FileExists(const std::string& path) const {
    if (memory_.count(path)) return true;
    SDL_RWops* rw = SDL_RWFromFile(FullPath(path).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

}  // namespace eng
