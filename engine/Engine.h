#pragma once
// Puts the runtime together: project settings, the asset store, the scene loader, the type
// table and the subsystems, in a fixed order. The runner and the tests both start here.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

struct EngineOptions {
    std::string assetsDir;  ///< holds project.json, scenes/, templates/...
    bool headless = true;   ///< no window, no sound device
};

class Engine {
public:
    /// Reads the project settings and builds everything; false with error set on failure.
    bool Start(const EngineOptions& options, std::string& error);
    ~Engine();

    Runtime& runtime() { return *runtime_; }
    AssetStore& assets() { return *assets_; }
    SceneLoader& loader() { return *loader_; }

    /// The assets folder installed beside the program, else the source tree's.
    static std::string DefaultAssetsDir(const char* argv0);

private:
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<SceneLoader> loader_;
};

/// Registers the runtime's own component types and asset loaders (bodies, renderers...).
void RegisterEngineTypes(TypeRegistry& types, AssetStore& assets);

}  // namespace eng
