#pragma once
// The pause screen and the shop in the team's test level, loaded as the runner loads it: the
// run-wide managers, the real player hub and the shipped level interface. Scene loads are
// recorded and still carried out. The simulated advertising service answers at once and its
// adverts wait for their close button, so every path of the rewarded video can be driven.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Input.h"
#include "engine/base/Time.h"
#include "engine/data/Template.h"
#include "engine/platform/AdsSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/level/GameLevelManager.h"
#include "game/level/LevelTestSupport.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/AdmobManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/level/DisplayAttributePlayer.h"
#include "game/ui/level/DisplayButtonScreenMain.h"
#include "game/ui/level/DisplayGameLevelManager.h"
#include "game/ui/level/DisplayOtherManager.h"
#include "game/ui/level/DisplayPanel.h"

namespace pauseshoptest {

using leveltest::Json;

class PauseShopTest : public leveltest::LevelTest {
protected:
    static constexpr float kVideoSeconds = 1;

    void SetUp() override {
        LevelTest::SetUp();
        if (HasFatalFailure()) return;
        eng::SceneSource real = engine->loader().Source();
        rt().SetSceneSource({[this, real](const std::string& name, std::string& error) {
                                 scenesAsked.push_back(name);
                                 return real.prepare(name, error);
                             },
                             real.build});
        eng::AdsSimulator& sim = Ads();
        sim.SetDelays(0, 0);
        sim.SetCloseByItself(false);
        sim.SetRunningTimes(1, kVideoSeconds);
        std::string error;
        ASSERT_TRUE(rt().LoadScene("Test Level", &error)) << error;
        // Initialisation, then the three loads, each answered on the service's thread and taken
        // up on the next frame.
        for (int i = 0; i < 4; ++i) {
            Step();
            ASSERT_TRUE(sim.WaitIdle());
        }
        Step();
        Capture();
    }

    void TearDown() override {
        eng::Time::timeScale = 1;
        LevelTest::TearDown();
    }

    /// The scene's displays and managers (again after a reload).
    void Capture() {
        hub = DisplayGameLevelManager::instance.Get();
        ASSERT_NE(hub, nullptr);
        other = hub->displayOtherManager.Get();
        ASSERT_NE(other, nullptr);
        pause = other->displayGamePause.Get();
        shop = other->displayShopGame.Get();
        ASSERT_TRUE(pause && shop);
        bar = hub->displayAttributePlayer.Get();
        controls = hub->displayButtonScreenMain.Get();
        game = GameManager::instance.Get();
        level = GameLevelManager::instance.Get();
        player = PlayerManager::instance.Get();
        ASSERT_TRUE(bar && controls && game && level && player);
        ASSERT_NE(AdmobManager::instance.Get(), nullptr);
        ASSERT_TRUE(AdmobManager::instance->HasBanner());
        ASSERT_TRUE(AdmobManager::instance->HasRewarded());
    }

    /// Past the level's start wait: play and the controls are on.
    void PlayBegins() {
        Run(1.6f);
        ASSERT_TRUE(GameLevelManager::isPlayGame);
        ASSERT_TRUE(DisplayPanel::IsShown(controls->Group()));
    }

    eng::AdsSimulator& Ads() { return rt().GetSystem<eng::AdsSystem>()->Simulator(); }
    bool BannerShown() { return Ads().Screen().banner; }

    /// A widget of the level interface, by its path below the hub ("Other/Pause/Resume").
    eng::Object* Widget(const std::string& path) const {
        eng::Object* o = hub->GetObject()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    eng::Vec2 Centre(const std::string& path) const {
        eng::Object* o = Widget(path);
        if (!o) return {-1, -1};
        eng::Rect r = o->GetComponent<eng::RectLayout>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    /// A touch pressed and released on a widget, one frame each.
    void Tap(const std::string& path) { TapAt(Centre(path), eng::Time::fixedDeltaTime); }
    void Key(eng::Key key) { TypeKey(key, eng::Time::fixedDeltaTime); }

    /// The run-wide sound manager's music source.
    eng::AudioSource* Music() const {
        eng::Object* sound = SoundManager::instance->GetObject();
        eng::Object* background = sound->Find("Background");
        return background ? background->GetComponent<eng::AudioSource>() : nullptr;
    }

    /// A template built in code: an object of that name with those components.
    static eng::Template Pickup(const std::string& name, Json components = Json::array()) {
        eng::Template t;
        t.path = "test pickups/" + name;
        t.data = std::make_shared<const Json>(Json{{"name", name}, {"components", components}});
        return t;
    }
    /// The real energy power-up: a trigger area around an ItemEnergy.
    static eng::Template EnergyPickup(float timeEffect, float ratePower) {
        return Pickup(
            "Energy Pickup",
            Json::array({Json{{"type", "CircleCollider"}, {"isTrigger", true}, {"radius", 0.5}},
                         Json{{"type", "ItemEnergy"},
                              {"timeEffect", timeEffect},
                              {"ratePower", ratePower}}}));
    }
    /// The scene's root objects of that name.
    std::vector<eng::Object*> Roots(const std::string& name) {
        std::vector<eng::Object*> out;
        for (const auto& o : rt().ActiveScene()->Roots())
            if (!o->Removed() && o->Name() == name) out.push_back(o.get());
        return out;
    }

    static std::string TextOf(const eng::Ref<eng::Text>& t) { return t ? t->GetText() : "?"; }

    std::vector<std::string> scenesAsked;
    DisplayGameLevelManager* hub = nullptr;
    DisplayOtherManager* other = nullptr;
    DisplayGamePause* pause = nullptr;
    DisplayShopGame* shop = nullptr;
    DisplayAttributePlayer* bar = nullptr;
    DisplayButtonScreenMain* controls = nullptr;
    GameManager* game = nullptr;
    GameLevelManager* level = nullptr;
    PlayerManager* player = nullptr;
};

}  // namespace pauseshoptest
