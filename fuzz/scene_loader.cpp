// Fuzzes the scene loader with the game's types registered. The input is a scene followed by
// up to three templates, each after a line "---"; the templates are kept in memory as
// templates/fuzz/0.json to 2.json, so the scene (and each other) can place them or name them
// in fields. Any bytes are parsed as JSON (a lone object stands for a scene of that one
// object); the check must report problems rather than crash or hang, a scene it passes must
// build (or fail with a message) and go away cleanly, and so must a copy of each template the
// check passes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/platform/Platform.h"
#include "game/Register.h"

namespace {
eng::Engine* engine = nullptr;
constexpr int kTemplates = 3;
constexpr std::string_view kSeparator = "\n---\n";

std::string TemplatePath(int i) {
    return "templates/fuzz/" + std::to_string(i) + ".json";
}

void Forget() {
    eng::SceneLoader& loader = engine->loader();
    loader.Assets().ClearMemoryFiles();
    for (int i = 0; i < kTemplates; ++i) loader.ForgetTemplate(TemplatePath(i));
}
}  // namespace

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
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t end =
            parts.size() == kTemplates ? std::string_view::npos : input.find(kSeparator, start);
        parts.push_back(input.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + kSeparator.size();
    }
    eng::SceneLoader& loader = engine->loader();
    Forget();
    for (size_t i = 1; i < parts.size(); ++i)
        loader.Assets().SetMemoryFile(TemplatePath(static_cast<int>(i - 1)), std::string(parts[i]));

    eng::Runtime& rt = engine->runtime();
    nlohmann::json scene = nlohmann::json::parse(parts[0], nullptr, false);
    if (!scene.is_discarded()) {
        // A lone object (a template's form) is placed as a scene of one object.
        if (scene.is_object() && !scene.contains("objects"))
            scene = nlohmann::json{{"objects", nlohmann::json::array({std::move(scene)})}};
        const std::string path = "scenes/Fuzz.json";
        if (loader.CheckData(scene, path).empty()) {
            rt.NewScene("Fuzz");
            std::string error;
            if (!loader.BuildScene(scene, path, error) && error.empty())
                __builtin_trap();  // a failed build must say why
            rt.NewScene("Empty");
        }
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string path = TemplatePath(static_cast<int>(i - 1));
        if (!loader.CheckFile(path).empty()) continue;
        rt.NewScene("Fuzz");
        eng::Template t;
        try {
            t = loader.GetTemplate(path, nullptr);
        } catch (const std::exception&) {
            __builtin_trap();  // the check passed it
        }
        eng::Instantiate(t, eng::Vec3{1, 2, 0});
        rt.NewScene("Empty");
    }
    Forget();
    eng::Log::Clear();
    return 0;
}
