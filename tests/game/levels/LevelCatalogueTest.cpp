// The shipped game content: the catalogue lists twelve levels in order, each of which loads
// and starts (hero placed, play on after the start wait, finish to the right of the start,
// star thresholds in order), and every enemy, trap, hazard, pickup and boss template is used
// by some level, directly or through another template.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/level/CheckPointManager.h"
#include "game/level/GameLevelManager.h"
#include "game/level/LevelTestSupport.h"
#include "game/player/PlayerManager.h"

namespace leveltest {
namespace {

// Checks the level data twice over: as plain JSON read from the source assets, and as scenes
// loaded and run for two seconds in the engine. The catalogue, the scene files and the scene names
// share one pattern, "Level N" with N counted from 1, so a change to this count needs a matching
// catalogue entry and scene file. The last test starts from the references in those scenes and
// follows them from template to template until nothing new turns up.
constexpr int kLevels = 12;

// The path is relative to the assets folder. A file that cannot be opened gives an empty stream,
// on which the parse throws and so fails the running test.
Json ReadAsset(const std::string& path) {
    std::ifstream in(fs::path(RUNNER_SOURCE_ASSETS) / path);
    return Json::parse(in);
}

/// Every "templates/....json" string anywhere in data.
void TemplateRefs(const Json& data, std::set<std::string>& out) {
    if (data.is_object() || data.is_array()) {
        // Iterating an object visits its values and not its keys, so a template path used as a key
        // is not collected.
        for (const Json& v : data) TemplateRefs(v, out);
    } else if (data.is_string()) {
        const std::string& s = data.get_ref<const std::string&>();
        // A search with rfind from position 0 can match only at the very start, which makes it a
        // prefix test.
        if (s.rfind("templates/", 0) == 0 && s.size() > 5 && s.substr(s.size() - 5) == ".json")
            out.insert(s);
    }
}

// Looks at the direct entries and not at their children; the first match wins. The pointer leads
// into objects, so the caller must keep that JSON alive.
const Json* FindByName(const Json& objects, const std::string& name) {
    for (const Json& o : objects)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

class LevelCatalogueTest : public LevelTest {};

TEST_F(LevelCatalogueTest, CatalogueListsTwelveLevelsInOrderWithMessages) {
    Json catalogue = ReadAsset("templates/managers/LevelManager.json");
    const Json& levels = catalogue["components"][0]["allLevelGame"];
    ASSERT_EQ(levels.size(), static_cast<size_t>(kLevels));
    std::set<std::string> messages;
    for (int i = 0; i < kLevels; ++i) {
        const std::string name = "Level " + std::to_string(i + 1);
        EXPECT_EQ(levels[i].value("nameScenesLoad", ""), name);
        const std::string message = levels[i].value("messegasLoadScens", "");
        // The separator belongs to the prefix: without it a message for "Level 10" would also pass
        // as one for "Level 1".
        EXPECT_EQ(message.rfind(name + " - ", 0), 0u) << message;
        messages.insert(message);
        EXPECT_TRUE(fs::exists(fs::path(RUNNER_SOURCE_ASSETS) / "scenes" / (name + ".json")));
    }
    EXPECT_EQ(messages.size(), static_cast<size_t>(kLevels)) << "messages repeat";
}

TEST_F(LevelCatalogueTest, EveryLevelStartsAndCanBeRated) {
    for (int i = 1; i <= kLevels; ++i) {
        const std::string name = "Level " + std::to_string(i);
        SCOPED_TRACE(name);
        const Json scene = ReadAsset("scenes/" + name + ".json");
        const Json* manager = FindByName(scene["objects"], "GameLevelManager");
        ASSERT_NE(manager, nullptr);
        // The component is taken by its place, so the level manager must stay first in the
        // object's list. A missing threshold reads as 0 and fails below.
        const Json& level = (*manager)["components"][0];
        const int oneStar = level.value("numberPointOneStar", 0);
        const int twoStar = level.value("numberPointTwoStar", 0);
        EXPECT_GT(oneStar, 0);
        EXPECT_GT(twoStar, oneStar);
        EXPECT_FALSE(level.value("acSoundGameLevel", "").empty());

        std::string error;
        // A failed assertion leaves the whole test, so the levels after this one are not tried in
        // that run.
        ASSERT_TRUE(rt().LoadScene(name, &error)) << error;
        Run(2);  // past the 1.5 s start wait
        EXPECT_TRUE(GameLevelManager::isPlayGame);
        ASSERT_TRUE(CheckPointManager::instance);
        const eng::Vec2 start = CheckPointManager::instance->localStart;
        const eng::Vec2 finish = CheckPointManager::instance->localFinish;
        EXPECT_GT(finish.x - start.x, 150.f) << "too short for a minute of play";
        ASSERT_TRUE(PlayerManager::instance);
        eng::Object* hero = PlayerManager::instance->tfHeroPlay.Get();
        ASSERT_NE(hero, nullptr);
        // Play has been on for about half a second by now, so the hero must have run some way from
        // the start point.
        EXPECT_GT(hero->Position().x, start.x);
        EXPECT_EQ(GameLevelManager::instance->lifeCurrent, 3) << "the start is not safe";
    }
}

TEST_F(LevelCatalogueTest, EveryKindOfThingIsUsedBySomeLevel) {
    std::set<std::string> used;
    std::vector<std::string> todo;
    for (int i = 1; i <= kLevels; ++i) {
        std::set<std::string> refs;
        TemplateRefs(ReadAsset("scenes/Level " + std::to_string(i) + ".json"), refs);
        todo.insert(todo.end(), refs.begin(), refs.end());
    }
    while (!todo.empty()) {
        std::string t = todo.back();
        todo.pop_back();
        // A template already seen is not read again, which also ends the walk when templates refer
        // to each other in a circle.
        if (!used.insert(t).second) continue;
        std::set<std::string> refs;
        TemplateRefs(ReadAsset(t), refs);
        todo.insert(todo.end(), refs.begin(), refs.end());
    }
    int kinds = 0;
    for (const char* folder : {"enemies", "traps", "hazards", "pickups", "bosses"}) {
        fs::path dir = fs::path(RUNNER_SOURCE_ASSETS) / "templates" / folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            // Built with forward slashes from the assets folder, because it must equal the
            // references in the data letter for letter.
            const std::string path =
                std::string("templates/") + folder + "/" + entry.path().filename().string();
            ++kinds;
            EXPECT_TRUE(used.count(path)) << path << " is used by no level";
        }
    }
    // Without this count, folders that had lost their files would pass the loop unnoticed.
    EXPECT_GT(kinds, 30);
}

}  // namespace
}  // namespace leveltest
