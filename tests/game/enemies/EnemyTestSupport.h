#pragma once
// Level scenes for the enemies' tests, on the whole runtime and the shipped assets: the layer
// table, the progress, the sound manager with two effect sources, the level state and a floor
// whose top is at height 0. With a player, the shipped player hub (the three real heroes), the
// checkpoints and the following camera join, and play starts as a level starts it; without
// one, a plain camera that the test moves decides what is seen. Tests place enemies from the
// shipped templates, with overrides, as level data places them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Event.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerManager.h"
#include "game/enemies/BulletEnemy.h"
#include "game/enemies/EnemyCute.h"
#include "game/enemies/EnemyFly.h"
#include "game/enemies/EnemyFlyManager.h"
#include "game/enemies/EnemyHover.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyMoveLand.h"
#include "game/level/LevelTestSupport.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"

namespace enemytest {

using leveltest::Json;

class EnemyTest : public leveltest::LevelTest {
protected:
    static constexpr float kStep = 0.02f;  // the shipped project's physics step
    static constexpr const char* kSoundDied = "audio/sfx/enemy_die.wav";

    void ResetClassState() override {
        LevelTest::ResetClassState();
        gametest::ClearPlayerEvents();
    }

    // --- scenes -------------------------------------------------------------------------------

    /// The level without a player: nothing runs into the enemies, and the camera stands at
    /// cameraAt until the test moves it.
    void BuildScene(std::vector<Json> extra, eng::Vec2 cameraAt = {0, 0}) {
        std::vector<Json> objects = Common();
        objects.push_back(Json{{"name", "Main Camera"},
                               {"tag", "MainCamera"},
                               {"position", {cameraAt.x, cameraAt.y, -10}},
                               {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}});
        for (auto& o : extra) objects.push_back(std::move(o));
        Build(objects);
        Step();  // creation and the level start
    }

    /// The level with the real player hub; play starts (1.5 seconds) and the given hero is
    /// active on the start point (0, 1), running right.
    void StartLevel(CharacterHero hero, std::vector<Json> extra) {
        std::vector<Json> objects = Common();
        for (auto& o : CameraObjects(5, 10, -10)) objects.push_back(std::move(o));
        objects.push_back(CheckPoints(0, 300, 1));
        objects.push_back(Player(-50, 3));  // parked heroes behind the start, revival at 5
        for (auto& o : extra) objects.push_back(std::move(o));
        Build(objects);
        if (HasFatalFailure()) return;
        for (int i = 0; i < 200 && !GameLevelManager::isPlayGame; ++i) Step();
        ASSERT_TRUE(GameLevelManager::isPlayGame);
        pm = PlayerManager::instance.Get();
        ASSERT_NE(pm, nullptr);
        const eng::Vec3 at = pm->tfHeroPlay->Position();
        pm->ChangeHero(hero);
        ASSERT_EQ(pm->characterHero, hero);
        pm->tfHeroPlay->SetPosition(at);
    }

    /// An instance of a shipped enemy template: the kind's component gets the fields given.
    static Json Enemy(const std::string& kind, const std::string& name, eng::Vec2 at,
                      Json fields = Json::object()) {
        return gametest::TemplateInstance("templates/enemies/" + kind + ".json", kind, name, at,
                                          std::move(fields));
    }
    /// A marker object (check points, attack points).
    static Json Marker(const std::string& name, eng::Vec2 at) {
        return Json{{"name", name}, {"position", {at.x, at.y}}};
    }
    /// A solid block on a layer, given by its centre and size.
    static Json Block(const std::string& name, eng::Vec2 centre, eng::Vec2 size,
                      const std::string& layer = "Floor") {
        return gametest::BlockObject(name, centre, size, layer);
    }

    // --- reading the scene -------------------------------------------------------------------

    template <class T>
    T* Get(const std::string& path) const {
        eng::Object* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    GameLevelManager* LevelState() const { return GameLevelManager::instance.Get(); }
    int Points() const { return LevelState()->PointGame(); }
    int Lives() const { return LevelState()->lifeCurrent; }
    eng::Object* HeroObject() const { return pm ? pm->tfHeroPlay.Get() : nullptr; }

    /// The shipped clip at path, as the scene data's fields hold it.
    const eng::AudioClip* ClipAt(const std::string& path) {
        std::string error;
        const eng::AudioClip* clip = engine->assets().Load<eng::AudioClip>(path, error);
        EXPECT_NE(clip, nullptr) << error;
        return clip;
    }
    /// How many effect sources of the sound manager play that clip now.
    int SfxPlaying(const std::string& path) {
        const eng::AudioClip* clip = ClipAt(path);
        int n = 0;
        for (const char* source : {"SoundManager/Sfx 1", "SoundManager/Sfx 2"}) {
            auto* s = Get<eng::AudioSource>(source);
            if (s && s->IsPlaying() && s->Clip() == clip) ++n;
        }
        return n;
    }
    /// The scene's root objects whose name starts with prefix (template copies keep the
    /// template's name), active ones only unless asked.
    std::vector<eng::Object*> Roots(const std::string& prefix, bool activeOnly = true) {
        std::vector<eng::Object*> out;
        for (auto& o : rt().ActiveScene()->Roots())
            if (!o->Removed() && o->Name().rfind(prefix, 0) == 0 &&
                (!activeOnly || o->ActiveInHierarchy()))
                out.push_back(o.get());
        return out;
    }

    PlayerManager* pm = nullptr;

private:
    std::vector<Json> Common() const {
        return {Json{{"name", "Layers"}, {"components", {{{"type", "LayerManager"}}}}},
                Progress(),
                Sound(),
                Json{{"name", "Control"}, {"components", {{{"type", "PlayerControlManager"}}}}},
                Level(100, 200),
                Block("Floor", {100, -0.5f}, {400, 1})};
    }
};

}  // namespace enemytest
