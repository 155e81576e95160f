#include "engine/Engine.h"

#include <filesystem>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Register.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Register.h"
#include "engine/base/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Register.h"
#include "engine/platform/AdsSystem.h"
#include "engine/render/Register.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Register.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void RegisterEngineTypes(TypeRegistry& types, AssetStore& assets) {
    RegisterPhysics(types, assets);
    RegisterRender(types, assets);
    RegisterAnim(types, assets);
    RegisterUi(types, assets);
    RegisterAudio(types, assets);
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
    // Subsystems in the order their phases run; all of them exist before any object is enabled.
    runtime_->AddSystem(std::make_unique<PhysicsWorld>(*runtime_));
    runtime_->AddSystem(std::make_unique<UiSystem>());
    // The window's first frame does not wait for the sound device.
    runtime_->AddSystem(
        std::make_unique<AudioSystem>(!options.headless, AudioSystem::DeviceOpen::AfterFirstFrame));
    runtime_->AddSystem(std::make_unique<AnimationSystem>());
    // The simulated advertising service: the game's advert manager finds it through
    // AdsSystem::Current(); its presentation is drawn by the interface like any canvas.
    // Headless, nobody can press an advert's close button: adverts end by themselves.
    AdsSimulatorSettings ads;
    ads.closeByItself = options.headless;
    runtime_->AddSystem(std::make_unique<AdsSystem>(ads));
    runtime_->AddSystem(std::make_unique<RenderSystem>(*assets_));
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
    for (fs::path candidate :
         {exe.parent_path() / "assets", exe.parent_path() / "../share/runner/assets"})
        if (fs::exists(candidate / "project.json", ec)) return candidate.string();
    return RUNNER_SOURCE_ASSETS;
}

}  // namespace eng
