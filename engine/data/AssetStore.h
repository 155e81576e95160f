#pragma once
// Assets by path under the assets folder, each loaded once and shared until the store goes.
// Asset types (sprites, clips, controllers, fonts) register a loader; files are read through
// the platform's asset reader so the same code reads them from a phone's package.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

namespace eng {

/// Specialise as std::true_type for every asset type that scene data may name.
template <class A>
struct IsAsset : std::false_type {};

class AssetStore {
public:
    template <class A>
    using Loader =
        std::function<std::unique_ptr<A>(AssetStore&, const std::string& path, std::string& error)>;

    explicit AssetStore(std::string root);
    ~AssetStore();
    static AssetStore* Current();

    const std::string& Root() const { return root_; }
    /// root + "/" + path.
    std::string FullPath(const std::string& path) const;
    /// A whole file under the root; nullopt and error set when it cannot be read.
    std::optional<std::string> ReadFile(const std::string& path, std::string& error) const;
    bool FileExists(const std::string& path) const;
    /// A file kept in memory that ReadFile and FileExists find before the folder's (data made
    /// by a tool or a test without writing it out).
    void SetMemoryFile(const std::string& path, std::string text) {
        memory_[path] = std::move(text);
    }
    void ClearMemoryFiles() { memory_.clear(); }

    /// Told of every asset Load hands out, found or loaded (a renderer readies pictures ahead
    /// of drawing them); an empty function for none.
    using UseHook = std::function<void(std::type_index type, const void* asset)>;
    void SetUseHook(UseHook hook) { useHook_ = std::move(hook); }

    template <class A>
    void SetLoader(Loader<A> loader) {
        loaders_[typeid(A)] = std::make_shared<Loader<A>>(std::move(loader));
    }

    /// The asset at path, loading it the first time; nullptr with error set when it cannot.
    template <class A>
    const A* Load(const std::string& path, std::string& error) {
        auto& slot = cache_[typeid(A)];
        if (auto it = slot.find(path); it != slot.end()) {
            if (useHook_) useHook_(typeid(A), it->second.get());
            return static_cast<const A*>(it->second.get());
        }
        auto lit = loaders_.find(typeid(A));
        if (lit == loaders_.end()) {
            error = "no loader for assets like \"" + path + "\"";
            return nullptr;
        }
        auto& loader = *static_cast<Loader<A>*>(lit->second.get());
        std::unique_ptr<A> asset = loader(*this, path, error);
        if (!asset) {
            if (error.empty()) error = "cannot load \"" + path + "\"";
            return nullptr;
        }
        const A* raw = asset.get();
        slot.emplace(path, std::shared_ptr<void>(asset.release(),
                                                 [](void* p) { delete static_cast<A*>(p); }));
        if (useHook_) useHook_(typeid(A), raw);
        return raw;
    }

    /// Every asset of type A loaded so far.
    template <class A>
    std::vector<std::pair<std::string, const A*>> Loaded() const {
        std::vector<std::pair<std::string, const A*>> out;
        if (auto it = cache_.find(typeid(A)); it != cache_.end())
            for (auto& [p, a] : it->second) out.push_back({p, static_cast<const A*>(a.get())});
        return out;
    }

private:
    std::string root_;
    std::map<std::string, std::string> memory_;
    std::map<std::type_index, std::shared_ptr<void>> loaders_;
    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>>> cache_;
    UseHook useHook_;
};

}  // namespace eng
