#pragma once
// What every game fixture starts from: a data folder of the test's own as the app's storage
// (gone with the test), an empty log, and frame helpers over the runtime the fixture drives.
// EngineFixture starts the whole engine headless with every game type; RuntimeFixture leaves
// the runtime's settings, systems and types to the area fixture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Event.h"
#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Platform.h"
#include "game/Register.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"

namespace gametest {

namespace fs = std::filesystem;
using Json = nlohmann::json;

/// A fresh folder below the system's temporary one, named from the process and a random
/// number so that test runs side by side never share one; it goes, with all it holds, when
/// the object does.
class TempFolder {
public:
    explicit TempFolder(const std::string& stem) {
        std::random_device seed;
        path_ = (fs::temp_directory_path() /
                 (stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(seed())))
                    .string();
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

/// The player's class-wide events outlive a scene: nothing of an earlier test may answer them.
inline void ClearPlayerEvents() {
    for (eng::Event* e :
         {&PlayerManager::eventPlayerEatEnergy, &PlayerManager::eventPlayerOverEnergy,
          &PlayerManager::eventPlayerUpdate, &PlayerManager::eventPlayerFixedUpdate,
          &PlayerManager::eventPlayerChangeSpeedMove, &PlayerControlManager::eventButtonJump,
          &PlayerControlManager::eventButtonAttack})
        e->Clear();
}

/// Each test's clean start: a data folder of its own as the app's storage, and an empty log.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::make_unique<TempFolder>(FolderStem(test ? test->test_suite_name() : "game"));
        root = folder->Path();
        eng::Platform::Configure(root);
        eng::Log::Clear();
    }
    void TearDown() override { folder.reset(); }

    /// The runtime the frame helpers drive.
    virtual eng::Runtime& Driven() = 0;

    void RunFrames(int count, float dt) {
        for (int i = 0; i < count; ++i) Driven().Frame(dt);
    }
    /// Frames of dt until done() holds, at most limit of them; whether it held.
    template <class Done>
    bool RunFramesUntil(Done done, int limit, float dt) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Driven().Frame(dt);
        }
        return done();
    }
    /// A touch pressed and released at a point of the screen, a frame of dt each.
    void TapAt(eng::Vec2 point, float dt) {
        eng::Input::Pointer(eng::PointerPhase::Down, point);
        Driven().Frame(dt);
        eng::Input::Pointer(eng::PointerPhase::Up, point);
        Driven().Frame(dt);
    }
    /// A key pressed and released, a frame of dt each.
    void TypeKey(eng::Key key, float dt) {
        eng::Input::PressKey(key);
        Driven().Frame(dt);
        eng::Input::ReleaseKey(key);
        Driven().Frame(dt);
    }
    /// Frames of dt for `seconds` of game time (to the nearest frame).
    void RunSeconds(float seconds, float dt) {
        RunFrames(static_cast<int>(seconds / dt + 0.5f), dt);
    }

    /// Builds a scene's list of objects into the active scene.
    static void BuildWith(eng::SceneLoader& loader, const std::vector<Json>& objects) {
        std::string error;
        ASSERT_TRUE(loader.BuildScene(Json{{"objects", objects}}, "test scene", error)) << error;
    }

    /// The data folder: preferences and the save file live here.
    std::string root;

private:
    /// The suite's name made safe for a file name ("Cases/Suite" of a parameterised suite).
    static std::string FolderStem(std::string suite) {
        for (char& c : suite)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return "game_" + suite;
    }

    std::unique_ptr<TempFolder> folder;
};

/// The whole engine as the runner starts it, headless, on a folder of assets (the shipped
/// ones unless the fixture names another before SetUp), with every game type registered and
/// the random source seeded as a seeded run seeds it.
class EngineFixture : public GameFixture {
protected:
    explicit EngineFixture(uint64_t seed) : seed(seed) {}

    void SetUp() override {
        GameFixture::SetUp();
        eng::Random::Seed(seed);
        StartEngine();
    }
    void TearDown() override {
        engine.reset();
        GameFixture::TearDown();
    }

    void StartEngine() {
        engine = std::make_unique<eng::Engine>();
        std::string error;
        eng::EngineOptions options;
        options.assetsDir = assetsDir;
        options.headless = true;
        ASSERT_TRUE(engine->Start(options, error)) << error;
        // Every type the game registers: shipped levels hold every kind.
        RegisterGame(eng::TypeRegistry::Get());
        ResetClassState();
    }
    /// The next start of the app on the same data folder.
    void Restart() {
        engine.reset();
        eng::Platform::Configure(root);
        StartEngine();
    }
    /// Class-wide state of an earlier test's scenes must not leak into this one.
    virtual void ResetClassState() { GameLevelManager::isPlayGame = false; }

    eng::Runtime& rt() { return engine->runtime(); }
    eng::Runtime& Driven() override { return rt(); }

    void Build(const std::vector<Json>& objects) { BuildWith(engine->loader(), objects); }

    std::string assetsDir = RUNNER_SOURCE_ASSETS;
    std::unique_ptr<eng::Engine> engine;

private:
    uint64_t seed;
};

/// A runtime the area fixture puts together itself: its settings, its assets folder, the
/// systems and types it wants, and (optionally) a scene loader on them.
class RuntimeFixture : public GameFixture {
protected:
    void TearDown() override {
        StopRuntime();
        GameFixture::TearDown();
    }

    /// The shipped project's settings: its layers, collision matrix, tags and physics step.
    static void ReadShippedSettings(eng::ProjectSettings& settings) {
        std::string error;
        eng::AssetStore shipped(RUNNER_SOURCE_ASSETS);
        auto text = shipped.ReadFile("project.json", error);
        ASSERT_TRUE(text) << error;
        ASSERT_TRUE(eng::ReadProjectSettings(*text, settings, error)) << error;
    }

    void StartRuntime(const eng::ProjectSettings& settings, const std::string& assetsFolder,
                      bool withLoader = true) {
        rt = std::make_unique<eng::Runtime>(settings);
        assets = std::make_unique<eng::AssetStore>(assetsFolder);
        if (withLoader) loader = std::make_unique<eng::SceneLoader>(*rt, *assets);
    }
    /// The loader first (it reads the store for the runtime), the runtime's objects before the
    /// assets they point at.
    void StopRuntime() {
        loader.reset();
        rt.reset();
        assets.reset();
    }

    eng::Runtime& Driven() override { return *rt; }
    void Build(const std::vector<Json>& objects) { BuildWith(*loader, objects); }

    std::unique_ptr<eng::Runtime> rt;
    std::unique_ptr<eng::AssetStore> assets;
    std::unique_ptr<eng::SceneLoader> loader;
};

}  // namespace gametest
