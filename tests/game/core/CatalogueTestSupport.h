#pragma once
// The level catalogue's and the loading screen's tests: the foundation's fixture with the
// interface types, the menu scene active, and scenes that load from a table (every name loads
// an empty scene unless it is listed as missing), recording what was asked for.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Register.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/GameManager.h"
#include "game/core/RegisterCatalogue.h"

namespace cataloguetest {

using coretest::Json;

class CatalogueTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Prepare();
    }
    /// The next start of the app, at the menu.
    void Restart() {
        StartAgain();
        Prepare();
    }
    void Prepare() {
        eng::RegisterUi(eng::TypeRegistry::Get(), *assets);
        RegisterCatalogue(eng::TypeRegistry::Get());
        rt->NewScene("Menu Game");
        rt->SetSceneSource(
            {[this](const std::string& name, std::string& error) -> std::shared_ptr<void> {
                 requested.push_back(name);
                 if (missing.count(name)) {
                     error = "no scene file for " + name;
                     return nullptr;
                 }
                 return std::make_shared<std::string>(name);
             },
             [this](const std::shared_ptr<void>&, std::string&) {
                 rt->CreateObject("Scenery");
                 return true;
             }});
    }

    static Json GameManagerObject() {
        return {{"name", "GameManager"},
                {"components", {{{"type", "GameManager"}, {"isScriptMain", true}}}}};
    }
    /// A catalogue of levels "Level 1".."Level N" with messages "Message 1".."Message N".
    static Json LevelManagerObject(int levels, Json fields = Json::object()) {
        Json list = Json::array();
        for (int i = 1; i <= levels; ++i)
            list.push_back({{"nameScenesLoad", "Level " + std::to_string(i)},
                            {"messegasLoadScens", "Message " + std::to_string(i)}});
        Json component = {{"type", "LevelManager"}, {"isScriptMain", true}, {"allLevelGame", list}};
        component.update(fields);
        return {{"name", "LevelManager"}, {"components", {component}}};
    }
    /// A loading screen: canvas, widget group, message, caption and progress bar.
    static Json LoadingObject(Json fields = Json::object()) {
        Json component = {{"type", "LoadingScenes"},
                          {"isScriptMain", true},
                          {"textMessage", "Loading/Message"},
                          {"textLoading", "Loading/Caption"},
                          {"sliderLoading", "Loading/Progress"},
                          {"speedEffect", 2}};
        component.update(fields);
        return {{"name", "Loading"},
                {"components", {{{"type", "Canvas"}}, {{"type", "WidgetGroup"}}, component}},
                {"children",
                 {{{"name", "Message"}, {"components", {{{"type", "Text"}, {"text", "old"}}}}},
                  {{"name", "Caption"}, {"components", {{{"type", "Text"}, {"text", "none"}}}}},
                  {{"name", "Progress"}, {"components", {{{"type", "Slider"}}}}}}}};
    }

    /// Writes progress with these level entries as a previous run would have left it.
    void SaveProgress(const std::vector<LevelGame>& levels) {
        Build({GameManagerObject()});
        GameManager* game = GameManager::instance.Get();
        game->gameData.data = levels;
        ASSERT_TRUE(game->SaveData());
        Restart();
    }

    std::vector<std::string> requested;
    std::set<std::string> missing;
};

}  // namespace cataloguetest
