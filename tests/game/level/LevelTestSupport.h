#pragma once
// A fixture for level play: the whole runtime on the shipped assets (so the real player hub
// template and art load), the game's types registered, a fresh data folder per test, and
// objects built from scene data as a scene file would build them.
#include <string>
#include <vector>

#include "game/level/GameLevelManager.h"
#include "game/support/GameFixture.h"
#include "game/support/ScenePieces.h"

namespace leveltest {

namespace fs = std::filesystem;
using gametest::Json;

class LevelTest : public gametest::EngineFixture {
protected:
    LevelTest() : EngineFixture(7) {}

    /// Frames of exactly one physics step each, for `seconds` of game time.
    void Run(float seconds) { RunSeconds(seconds, eng::Time::fixedDeltaTime); }
    void Step(int steps = 1) { RunFrames(steps, eng::Time::fixedDeltaTime); }

    eng::Object* Find(const std::string& path) const {
        return engine->runtime().ActiveScene()->Find(path);
    }

    // --- pieces of level scenes ---------------------------------------------------------------
    /// The main camera with its level behaviour, and the two vertical limit markers.
    static std::vector<Json> CameraObjects(float size, float limitOn, float limitBelow) {
        return {
            Json{{"name", "LimitOn"}, {"position", {0, limitOn}}},
            Json{{"name", "LimitBelow"}, {"position", {0, limitBelow}}},
            Json{{"name", "Main Camera"},
                 {"tag", "MainCamera"},
                 {"position", {0, 0, -10}},
                 {"components",
                  {{{"type", "Camera"}, {"orthographicSize", size}},
                   {{"type", "MainCameraGame"},
                    {"tfLimitOn", "LimitOn"},
                    {"tfLimitBelow", "LimitBelow"}}}}},
        };
    }
    /// The checkpoints: start and finish markers below their manager; the finish has a
    /// trigger area 2 units wide.
    static Json CheckPoints(float startX, float finishX, float y = 1) {
        return Json{{"name", "CheckPoints"},
                    {"components", {{{"type", "CheckPointManager"}}}},
                    {"children",
                     {{{"name", "Start"},
                       {"position", {startX, y}},
                       {"components", {{{"type", "CheckPointStart"}}}}},
                      {{"name", "Finish"},
                       {"position", {finishX, y}},
                       {"components",
                        {{{"type", "BoxCollider"}, {"size", {2, 8}}, {"isTrigger", true}},
                         {{"type", "CheckPointFinishGame"}}}}}}}};
    }
    /// The shipped player hub with its three heroes.
    static Json Player(float x = -50, float y = 0) {
        return Json{{"template", "templates/player/Player.json"}, {"position", {x, y}}};
    }
    /// The run-wide progress, scene-bound here: 100 coins and 5 bullets a hero.
    static Json Progress() {
        return Json{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}};
    }
    static Json Level(int oneStar, int twoStar) {
        return Json{{"name", "GameLevelManager"},
                    {"components",
                     {{{"type", "GameLevelManager"},
                       {"numberPointOneStar", oneStar},
                       {"numberPointTwoStar", twoStar}}}}};
    }

    /// A whole level built after a start at the menu (where results are recorded): layers,
    /// progress, a three-level catalogue at level 1, sound, input, the displays, a camera, the
    /// checkpoints (finish at 100), the player and the given level state.
    void BuildLevelFromMenu(const Json& level) {
        rt().NewScene("Menu Game");
        std::vector<Json> objects = {
            Json{{"name", "Layers"}, {"components", {{{"type", "LayerManager"}}}}},
            Progress(),
            Catalogue(3, 1),
            Sound(),
            Json{{"name", "Input"}, {"components", {{{"type", "PlayerControlManager"}}}}},
            Displays()};
        for (Json& o : CameraObjects(5, 20, -5)) objects.push_back(o);
        objects.push_back(CheckPoints(0, 100));
        objects.push_back(Player());
        objects.push_back(level);
        Build(objects);
    }

    /// The level catalogue with `levels` levels, the one being played given.
    static Json Catalogue(int levels, int current) {
        Json all = Json::array();
        for (int i = 1; i <= levels; ++i)
            all.push_back({{"nameScenesLoad", "Level " + std::to_string(i)},
                           {"messegasLoadScens", "Level " + std::to_string(i)}});
        return Json{{"name", "LevelManager"},
                    {"components",
                     {{{"type", "LevelManager"},
                       {"allLevelGame", all},
                       {"indexLevelLoadScene", current}}}}};
    }
    /// The sound owner with a music source and two effect sources.
    static Json Sound() { return gametest::SoundManagerObject(2, true); }
    /// The level's interface hub with the displays the level state talks to, each reduced to
    /// the widgets it writes.
    static Json Displays() {
        auto image = [](const std::string& name) {
            return Json{{"name", name}, {"components", {{{"type", "Image"}}}}};
        };
        auto text = [](const std::string& name) {
            return Json{{"name", name}, {"components", {{{"type", "Text"}}}}};
        };
        auto group = Json{{"type", "WidgetGroup"}};
        const std::string bar = "Interface/StatusBar/";
        const std::string finish = "Interface/Results/Finish/";
        const std::string controls = "Interface/Controls/";
        return Json{
            {"name", "Interface"},
            {"components", {{{"type", "Canvas"}}, {{"type", "DisplayGameLevelManager"}}}},
            {"children",
             {{{"name", "Entry"},
               {"components",
                {group,
                 {{"type", "DisplayPlayGame"},
                  {"imageOn", "Interface/Entry/On"},
                  {"imageBelow", "Interface/Entry/Below"},
                  {"speedEffect", 1}}}},
               {"children", {image("On"), image("Below")}}},
              {{"name", "StatusBar"},
               {"components",
                {group,
                 {{"type", "DisplayAttributePlayer"},
                  {"textCoin", bar + "Coin"},
                  {"textPoint", bar + "Point"},
                  {"textBulletRed", bar + "BulletRed"},
                  {"textBulletBlue", bar + "BulletBlue"},
                  {"textBulletGreen", bar + "BulletGreen"},
                  {"imageCharacter", bar + "Portrait"},
                  {"imageHealth_1", bar + "Health 1"},
                  {"imageHealth_2", bar + "Health 2"},
                  {"imageHealth_3", bar + "Health 3"},
                  {"colorHealthFull", {1, 1, 1, 1}},
                  {"colorHealthEffete", {0, 0, 0, 0.5}}}}},
               {"children",
                {text("Coin"), text("Point"), text("BulletRed"), text("BulletBlue"),
                 text("BulletGreen"), image("Portrait"), image("Health 1"), image("Health 2"),
                 image("Health 3")}}},
              {{"name", "Controls"},
               {"components",
                {group,
                 {{"type", "DisplayButtonScreenMain"},
                  {"timeDelayChangeHero", 0.5},
                  {"BT_SelectionHeroRed", controls + "Red"},
                  {"BT_SelectionHeroBlue", controls + "Blue"},
                  {"BT_SelectionHeroGreen", controls + "Green"},
                  {"BT_Attack", controls + "Attack"}}}},
               {"children", {image("Red"), image("Blue"), image("Green"), image("Attack")}}},
              {{"name", "Results"},
               {"components", {{{"type", "DisplayNotificationManager"}}}},
               {"children",
                {{{"name", "Finish"},
                  {"components",
                   {group,
                    {{"type", "DisplayGameFinish"},
                     {"imageStar_1", finish + "Star 1"},
                     {"imageStar_2", finish + "Star 2"},
                     {"imageStar_3", finish + "Star 3"},
                     {"spriteStarFull", "sprites/interface/star_full.png"},
                     {"spriteStarFail", "sprites/interface/star_empty.png"},
                     {"textPoint", finish + "Point"},
                     {"imageButtonLoadNextLevel", finish + "Next"}}}},
                  {"children",
                   {image("Star 1"), image("Star 2"), image("Star 3"), text("Point"),
                    image("Next")}}},
                 {{"name", "Over"},
                  {"components",
                   {group,
                    {{"type", "DisplayGameOver"}, {"textPoint", "Interface/Results/Over/Point"}}}},
                  {"children", {text("Point")}}}}}}}}};
    }
};

}  // namespace leveltest
