#pragma once
// A level scene for the player hub's tests: the project's own settings and layers, the physics
// world, and a scene built from data as the loader builds it: the layer table, the input hub,
// the player hub with the three real heroes as its children, a revival marker, start and finish
// points, the camera and the level state. Tests add what the hero meets.
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/base/Behaviour.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/IUndergoPlayerAttack.h"
#include "game/core/LayerManager.h"
#include "game/core/Register.h"
#include "game/level/GameLevelManager.h"
#include "game/level/MainCameraGame.h"
#include "game/level/Register.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/Register.h"
#include "game/player/heroes/HeroBlueManager.h"
#include "game/player/heroes/HeroGreenManager.h"
#include "game/player/heroes/HeroRedManager.h"
#include "game/support/GameFixture.h"
#include "game/traps/TrapManager.h"

namespace eng {
inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace eng

namespace playertest {

namespace fs = std::filesystem;
using gametest::Json;

/// Something the hero can damage, recording every attack it receives.
class DamageProbe : public eng::Behaviour, public IUndergoPlayerAttack {
public:
    void UndergoBulletPlayerAttack(int damage) override { bullets.push_back(damage); }
    void UndergoCollisionPlayerAttack(int damageCollision) override {
        collisions.push_back(damageCollision);
    }
    std::vector<int> bullets;
    std::vector<int> collisions;
};

/// The game's plain attackable trap (10 hit points by default) with its own rules, recording
/// every contact it receives before those rules act on it.
class TrapProbe : public TrapManager {
public:
    void UndergoCollisionPlayerAttack(int damageCollision) override {
        collisions.push_back(damageCollision);
        TrapManager::UndergoCollisionPlayerAttack(damageCollision);
    }
    std::vector<int> collisions;
};

/// Stands in for the game's enemies until the enemies folder provides them: a contact kills the
/// player and the enemy falls.
class EnemyStandIn : public DamageProbe {
public:
    void UndergoCollisionPlayerAttack(int damageCollision) override {
        DamageProbe::UndergoCollisionPlayerAttack(damageCollision);
        if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
        GetObject()->SetActive(false);
    }
};

class PlayerTest : public gametest::RuntimeFixture {
protected:
    static constexpr float kStep = 0.02f;
    /// Where the parked heroes stand.
    static constexpr eng::Vec3 kManagerPosition{-40, 10, 0};
    static constexpr float kRevivalHeight = 3;

    void SetUp() override {
        RuntimeFixture::SetUp();
        // The project's own layers, collision matrix and tags.
        eng::ProjectSettings settings;
        ReadShippedSettings(settings);
        if (HasFatalFailure()) return;
        StartRuntime(settings, RUNNER_SOURCE_ASSETS);
        world = rt->AddSystem(std::make_unique<eng::PhysicsWorld>(*rt));
        rt->AddSystem(std::make_unique<eng::AnimationSystem>());
        eng::TypeRegistry& types = eng::TypeRegistry::Get();
        eng::RegisterEngineTypes(types, *assets);
        RegisterCore(types);
        RegisterLevel(types);
        RegisterPlayer(types);

        // Class-wide state outlives a scene; each test starts from a fresh level.
        GameLevelManager::isPlayGame = false;
        gametest::ClearPlayerEvents();
    }

    /// A hero object as the level scenes hold it: on the "Player" layer and tag, with its body,
    /// collider, sprite, the game's own animation controller, and an energy effect, a leg
    /// marker and a second sprite below it.
    Json Hero(const std::string& name, const std::string& controller, Json fields) const {
        Json hero = {{"type", name + "Manager"},
                     {"damageCollisionBasic", damageCollisionBasic},
                     {"damageCollisionEnergy", 50},
                     {"objEffectEnergy", "Player/" + name + "/Energy"}};
        hero.update(fields);
        return {{"name", name},
                {"tag", "Player"},
                {"layer", "Player"},
                {"components",
                 {{{"type", "Rigidbody"}, {"fixedRotation", true}},
                  {{"type", "BoxCollider"}, {"size", {0.9, 0.9}}},
                  {{"type", "SpriteRenderer"}, {"color", {1, 0.5, 0.25, 1}}},
                  {{"type", "Animator"}, {"controller", "anim/heroes/" + controller + ".json"}},
                  hero}},
                {"children",
                 {{{"name", "Energy"}},
                  {{"name", "Leg"}, {"position", {0, -0.5}}},
                  {{"name", "Sprite"}, {"components", {{{"type", "SpriteRenderer"}}}}}}}};
    }

    /// The level scene; extra objects are appended after the standard ones.
    void BuildLevel(std::vector<Json> extra = {}) {
        std::vector<Json> objects = {
            {{"name", "Layers"}, {"components", {{{"type", "LayerManager"}}}}},
            {{"name", "GameManager"},
             {"components", {{{"type", "GameManager"}, {"isScriptMain", true}}}}},
            {{"name", "Control"}, {"components", {{{"type", "PlayerControlManager"}}}}},
            {{"name", "Player"},
             {"position", {kManagerPosition.x, kManagerPosition.y}},
             {"components",
              {{{"type", "PlayerManager"},
                {"speedMoveEntry", 4},
                {"tfLocalYRevival", "RevivalY"}}}},
             {"children",
              {Hero("HeroRed", "red", {{"forceJump", 6}}),
               Hero("HeroBlue", "blue",
                    {{"forceJump", 7}, {"tfCheckPointLeg", "Player/HeroBlue/Leg"}}),
               Hero("HeroGreen", "green", Json::object())}}},
            {{"name", "RevivalY"}, {"position", {-100, kRevivalHeight}}},
            {{"name", "Floor"},
             {"layer", "Floor"},
             {"position", {200, -1}},
             {"components", {{{"type", "BoxCollider"}, {"size", {600, 1}}}}}},
            {{"name", "CheckPoints"},
             {"components", {{{"type", "CheckPointManager"}}}},
             {"children",
              {{{"name", "Start"},
                {"position", {0, 0}},
                {"components", {{{"type", "CheckPointStart"}}}}},
               {{"name", "Finish"},
                {"position", {400, 0}},
                {"components", {{{"type", "CheckPointFinishGame"}}}}}}}},
            {{"name", "LimitOn"}, {"position", {0, 20}}},
            {{"name", "LimitBelow"}, {"position", {0, -20}}},
            {{"name", "Main Camera"},
             {"components",
              {{{"type", "Camera"}, {"orthographicSize", 5}},
               {{"type", "MainCameraGame"},
                {"tfLimitOn", "LimitOn"},
                {"tfLimitBelow", "LimitBelow"}}}}},
            {{"name", "Level"}, {"components", {{{"type", "GameLevelManager"}}}}}};
        for (auto& o : extra) objects.push_back(std::move(o));
        std::string error;
        ASSERT_TRUE(loader->BuildScene(Json{{"objects", objects}}, "player test scene", error))
            << error;
        pm = PlayerManager::instance.Get();
        ASSERT_NE(pm, nullptr);
        red = pm->Hero<HeroRedManager>();
        blue = pm->Hero<HeroBlueManager>();
        green = pm->Hero<HeroGreenManager>();
        ASSERT_TRUE(red && blue && green);
        level = GameLevelManager::instance.Get();
        ASSERT_NE(level, nullptr);
    }

    /// Builds the level and runs its start until play is on, with the given hero active.
    void StartLevel(CharacterHero hero, std::vector<Json> extra = {}) {
        BuildLevel(std::move(extra));
        if (HasFatalFailure()) return;
        Frame();  // the level start: a random hero on the start point, play 1.5 s later
        for (int i = 0; i < 200 && !GameLevelManager::isPlayGame; ++i) Frame();
        ASSERT_TRUE(GameLevelManager::isPlayGame);
        pm->ChangeHero(hero);
        ASSERT_EQ(pm->characterHero, hero);
    }

    /// Counts the raises of an event from now on.
    int* Count(eng::Event& event) {
        eng::Behaviour* owner = rt->CreateObject("counter")->AddComponent<eng::Behaviour>();
        counters.push_back(std::make_unique<int>(0));
        int* n = counters.back().get();
        event.Add(owner, [n] { ++*n; });
        return n;
    }

    void Frame(float dt = kStep) { rt->Frame(dt); }
    void Frames(int n, float dt = kStep) { RunFrames(n, dt); }

    /// The player layer ignores enemies, bosses and traps.
    static bool Protected() {
        return eng::Physics::GetIgnoreLayerCollision(LayerManager::iLayerPlayer,
                                                     LayerManager::iLayerEnemy) &&
               eng::Physics::GetIgnoreLayerCollision(LayerManager::iLayerPlayer,
                                                     LayerManager::iLayerBoss) &&
               eng::Physics::GetIgnoreLayerCollision(LayerManager::iLayerPlayer,
                                                     LayerManager::iLayerTrap);
    }

    eng::Object* HeroObject(CharacterHero hero) const {
        switch (hero) {
            case CharacterHero::HeroRed:
                return red->GetObject();
            case CharacterHero::HeroBlue:
                return blue->GetObject();
            case CharacterHero::HeroGreen:
                return green->GetObject();
            default:
                return nullptr;
        }
    }

    /// The heroes' basic contact damage in the scene data (energy: 50).
    int damageCollisionBasic = 10;

    std::vector<std::unique_ptr<int>> counters;
    eng::PhysicsWorld* world = nullptr;
    PlayerManager* pm = nullptr;
    HeroRedManager* red = nullptr;
    HeroBlueManager* blue = nullptr;
    HeroGreenManager* green = nullptr;
    GameLevelManager* level = nullptr;
};

}  // namespace playertest
