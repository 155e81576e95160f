// Fuzzes the scene loader with the game's types registered: any bytes are parsed as JSON (a
// lone object stands for a scene of that one object); the check must report problems rather
// than crash, and a scene it passes must build (or fail with a message) and go away cleanly.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/Register.h"

namespace {
eng::Engine* engine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetEcho(false);
    // Whatever the built objects save goes to a folder of this run, not the player's.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("fuzz-scene-" + std::to_string(::getpid()));
    eng::Platform::Configure(data.string());
    engine = new eng::Engine;
    std::string error;
    if (!engine->Start({RUNNER_SOURCE_ASSETS, true}, error)) {
        std::fprintf(stderr, "scene_loader: %s\n", error.c_str());
        std::abort();
    }
    RegisterGame(eng::TypeRegistry::Get());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json scene = nlohmann::json::parse(data, data + size, nullptr, false);
    if (scene.is_discarded()) return 0;
    // A lone object (a template's form) is placed as a scene of one object.
    if (scene.is_object() && !scene.contains("objects"))
        scene = nlohmann::json{{"objects", nlohmann::json::array({std::move(scene)})}};
    const std::string path = "scenes/Fuzz.json";
    const auto problems = engine->loader().CheckData(scene, path);
    if (problems.empty()) {
        eng::Runtime& rt = engine->runtime();
        rt.NewScene("Fuzz");
        std::string error;
        if (!engine->loader().BuildScene(scene, path, error) && error.empty())
            __builtin_trap();  // a failed build must say why
        rt.NewScene("Empty");
    }
    eng::Log::Clear();
    return 0;
}
