#pragma once
// A fixture for the built-in player: the whole runtime on the shipped assets, the game's types,
// and small levels made from the shipped test level with the ground swapped for the case at
// hand. The player is driven exactly as the runner drives it, one 1/60 s frame at a time.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/AdsSystem.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerManager.h"
#include "game/support/GameFixture.h"
#include "players/AutoPlayer.h"

namespace autoplaytest {

namespace fs = std::filesystem;
using gametest::Json;

constexpr float kFrame = 1.0f / 60;
constexpr float kFloorTop = -3.5f;

class AutoPlayTest : public gametest::EngineFixture {
protected:
    AutoPlayTest() : EngineFixture(3) {}

    void SetUp() override {
        EngineFixture::SetUp();
        if (HasFatalFailure()) return;
        // As in a seeded headless run: the advert service answers at once and every answer is
        // in before the next frame. Left to real time, a load would still be under way when a
        // level that runs faster than real time is already over.
        Ads().SetDelays(0, 0);
        // No full-screen adverts after a result unless a test wants them: they only add game
        // time before the player is done.
        for (eng::AdKind kind : {eng::AdKind::Interstitial, eng::AdKind::Rewarded})
            Ads().SetKindBehaviour(kind, {eng::AdFill::NoFill});
    }

    eng::AdsSimulator& Ads() { return rt().GetSystem<eng::AdsSystem>()->Simulator(); }

    /// A floor-layer slab from left to right whose top is at top.
    static Json Slab(const std::string& name, float left, float right, float top = kFloorTop,
                     float thickness = 1) {
        return Json{
            {"name", name},
            {"layer", "Floor"},
            {"position", {(left + right) / 2, top - thickness / 2}},
            {"components",
             {{{"type", "BoxCollider"}, {"size", {right - left, thickness}}, {"friction", 0}}}}};
    }
    static Json Template(const std::string& path, float x, float y) {
        return Json{{"template", path}, {"position", {x, y}}};
    }

    /// A floor with three coins in a row a jump above it, ahead of the start.
    static std::vector<Json> CoinsOverhead() {
        std::vector<Json> pieces{Slab("Floor", -14, 60)};
        for (int i = 0; i < 3; ++i)
            pieces.push_back(
                Template("templates/pickups/ItemsCoin.json", 16.0f + 0.6f * i, kFloorTop + 1.8f));
        return pieces;
    }

    /// The shipped test level with its ground replaced by pieces and its finish moved to
    /// finishX, built as the scene "name".
    void BuildLevel(const std::vector<Json>& pieces, float finishX,
                    const std::string& name = "Fixture Level") {
        std::ifstream in(std::string(RUNNER_SOURCE_ASSETS) + "/scenes/Test Level.json");
        ASSERT_TRUE(in) << "the shipped test level";
        Json scene = Json::parse(in);
        for (Json& o : scene["objects"]) {
            if (o.value("name", "") == "Level") o["children"] = pieces;
            if (o.value("name", "") == "CheckPoints")
                for (Json& c : o["children"])
                    if (c.value("name", "") == "Finish") c["position"] = {finishX, -2.5};
        }
        rt().NewScene(name);
        std::string error;
        ASSERT_TRUE(engine->loader().BuildScene(scene, name, error)) << error;
    }

    /// Runs the level's first frame (its start) and makes hero the active one, as if the
    /// level had drawn it.
    void StartAs(CharacterHero hero) {
        Frame();
        ASSERT_NE(PlayerManager::instance.Get(), nullptr);
        PlayerManager::instance->ChangeHero(hero);
    }

    /// One frame as the runner runs it.
    void Frame() {
        player.BeforeFrame();
        rt().Frame(kFrame);
        Ads().WaitIdle();
        player.AfterFrame();
    }
    /// Frames for seconds of game time, or until the player is done; each is called after
    /// every frame.
    void Play(float seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames && !player.Done(); ++i) {
            Frame();
            if (each) each();
        }
    }

    eng::Object* Hero() const { return PlayerManager::instance->tfHeroPlay.Get(); }
    CharacterHero HeroKind() const { return PlayerManager::instance->characterHero; }

    AutoPlayer player;
};

}  // namespace autoplaytest
