// A path that names a folder (or nothing at all) where a file is expected: found by fuzzing the
// scene loader, where a template field left empty named the assets folder itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Behaviour.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace {

using namespace eng;

// The only thing a scene can get wrong on a Spawner is the path given for "effect", so a problem
// reported for one in these tests comes from how the template path was read.
struct Spawner : Behaviour {
    Template effect;
    static void Describe(TypeTable<Spawner>& t) { t.Field("effect", &Spawner::effect); }
};

TEST(AssetFolderRead, AFolderOrAnEmptyPathIsNoFile) {
    AssetStore assets(std::string(RUNNER_FIXTURES) + "/loader");
    // Three spellings that reach a directory: nothing at all, a folder, and the same folder with a
    // trailing slash. Each must give an empty result and also an error text.
    for (const char* path : {"", "templates", "templates/"}) {
        SCOPED_TRACE(std::string("\"") + path + "\"");
        std::string error;
        EXPECT_FALSE(assets.ReadFile(path, error).has_value());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // Reading a real file from that same folder shows that the refusals above do not come from a
    // wrong root path.
    const auto bullet = assets.ReadFile("templates/Bullet.json", error);
    ASSERT_TRUE(bullet.has_value()) << error;
    EXPECT_NE(bullet->find('{'), std::string::npos);
}

TEST(AssetFolderRead, ATemplateFieldNamingAFolderIsAProblemOfTheScene) {
    Runtime rt;
    AssetStore assets(std::string(RUNNER_FIXTURES) + "/loader");
    SceneLoader loader(rt, assets);
    TypeRegistry::Get().Register<Spawner>("FolderSpawner");
    for (const char* path : {"", "templates"}) {
        SCOPED_TRACE(std::string("\"") + path + "\"");
        const nlohmann::json scene = {
            {"objects",
             {{{"name", "Gun"}, {"components", {{{"type", "FolderSpawner"}, {"effect", path}}}}}}}};
        const auto problems = loader.CheckData(scene, "scenes/Folder.json");
        // The assertion ends the test when the list is empty, because front() on an empty vector
        // is undefined.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.front().find("Gun"), std::string::npos) << problems.front();
    }
}

}  // namespace

namespace {

TEST(AssetFolderRead, AnObjectNameThatIsNoTextIsAProblemNotAThrowAtBuildTime) {
    // Found by fuzzing too: the check passed such a name and the build then threw.
    Runtime rt;
    AssetStore assets(std::string(RUNNER_FIXTURES) + "/loader");
    SceneLoader loader(rt, assets);
    for (const nlohmann::json& name :
         {nlohmann::json::array({"Trap", "x"}), nlohmann::json(3), nlohmann::json::object()}) {
        SCOPED_TRACE(name.dump());
        // Read from the inside out: a key and value pair, an object holding it, then the list of
        // one object.
        const nlohmann::json scene = {{"objects", {{{"name", name}}}}};
        const auto problems = loader.CheckData(scene, "scenes/Names.json");
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.front().find("name"), std::string::npos) << problems.front();
        rt.NewScene("Names");
        std::string error;
        // The build is handed the data the check has just refused, so it must notice the bad name
        // by itself and return false with a message instead of throwing.
        EXPECT_FALSE(loader.BuildScene(scene, "scenes/Names.json", error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
