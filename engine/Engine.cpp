#include "engine/Engine.h"

#include <filesystem>

#include "engine/base/Time.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

void RegisterEngineTypes(TypeRegistry& types, AssetStore& assets) {
    (void)types;
    (void)assets;
}

bool Engine::Start(const EngineOptions& options, std::string& error) {
    assets_ = std::make_unique<AssetStore>(options.assetsDir);
    auto text = assets_->ReadFile("project.json", error);
    if (!text) {
        error = "cannot read the project settings: " + error;
        return false;
    }
    ProjectSettings settings;
    if (!ReadProjectSettings(*text, settings, error)) return false;
    runtime_ = std::make_unique<Runtime>(settings);
    loader_ = std::make_unique<SceneLoader>(*runtime_, *assets_);
    runtime_->SetSceneSource(loader_->Source());
    RegisterEngineTypes(TypeRegistry::Get(), *assets_);
    return true;
}

Engine::~Engine() {
    runtime_.reset();  // objects first: they may hold assets
    loader_.reset();
    assets_.reset();
}

std::string Engine::DefaultAssetsDir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(argv0 ? argv0 : ""), ec);
    for (fs::path candidate : {exe.parent_path() / "assets", exe.parent_path() / "../share/runner/assets"})
        if (fs::exists(candidate / "project.json", ec)) return candidate.string();
    return RUNNER_SOURCE_ASSETS;
}

}  // namespace eng
