// Every shipped scene reads and checks cleanly: each object, component, field, asset, template
// and reference it names exists, so a misspelt key in level data never goes unnoticed.
#include <filesystem>
#include <string>
#include <vector>

#include "game/Register.h"
#include "game/level/LevelTestSupport.h"

namespace leveltest {
namespace {

class SceneFilesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        RegisterGame(eng::TypeRegistry::Get());
    }
    static std::vector<std::string> SceneFiles() {
        std::vector<std::string> out;
        for (auto& entry : fs::directory_iterator(fs::path(RUNNER_SOURCE_ASSETS) / "scenes"))
            if (entry.path().extension() == ".json")
                out.push_back("scenes/" + entry.path().filename().string());
        return out;
    }
};

TEST_F(SceneFilesTest, EveryShippedSceneChecksCleanly) {
    std::vector<std::string> files = SceneFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        std::vector<std::string> problems = engine->loader().CheckFile(file);
        std::string all;
        for (auto& p : problems) all += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << file << ":" << all;
    }
}

}  // namespace
}  // namespace leveltest
