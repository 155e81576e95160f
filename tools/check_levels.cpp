// check_levels: reads every scene and template of an assets folder the way the game loads them
// and lists every problem of every file at once, one per line:
//   scenes/Level 4.json: Level/Walker 2: EnemyMoveLand.speedMoveLand: expected a number, ...
// Usage: check_levels [ASSETS_DIR]   (default: the source tree's assets folder)
// Exit code 0 when every file is sound, 1 when any file has a problem or the folder cannot be
// read at all.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "game/Register.h"

namespace {

namespace fs = std::filesystem;

/// The JSON files under assets/folder, as asset paths ("templates/hazards/Bomb.json"), sorted
/// so that reports come out in the same order on every machine.
std::vector<std::string> JsonFiles(const fs::path& assets, const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path root = assets / folder;
    if (!fs::is_directory(root, ec)) return out;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        out.push_back(it->path().lexically_relative(assets).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 ||
        (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "usage: check_levels [ASSETS_DIR]\n");
        return argc > 2 ? 1 : 0;
    }
    eng::EngineOptions options;
    options.assetsDir = argc == 2 ? argv[1] : RUNNER_SOURCE_ASSETS;
    options.headless = true;

    eng::Engine engine;
    std::string error;
    if (!engine.Start(options, error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    RegisterGame(eng::TypeRegistry::Get());

    std::vector<std::string> files = JsonFiles(options.assetsDir, "scenes");
    if (files.empty()) {
        std::printf("%s: no scenes found\n", options.assetsDir.c_str());
        return 1;
    }
    std::vector<std::string> templates = JsonFiles(options.assetsDir, "templates");
    files.insert(files.end(), templates.begin(), templates.end());

    size_t problems = 0;
    size_t brokenFiles = 0;
    for (const std::string& file : files) {
        std::vector<std::string> found = engine.loader().CheckFile(file);
        for (const std::string& line : found) std::printf("%s\n", line.c_str());
        problems += found.size();
        if (!found.empty()) ++brokenFiles;
    }
    // The game checks a picture's structure at load and decodes it when first drawn; here
    // every picture the files name is decoded too, so damage inside its data shows now.
    for (const auto& [path, texture] : engine.assets().Loaded<eng::Texture>()) {
        if (texture->Surface()) continue;
        std::printf("%s\n", texture->DecodeError().c_str());
        ++problems;
        ++brokenFiles;
    }
    std::printf("%zu files checked, %zu with problems, %zu problems\n", files.size(), brokenFiles,
                problems);
    return problems == 0 ? 0 : 1;
}
