#pragma once
// A small level for the heroes' and bullets' tests: the shipped project settings (layers,
// collision matrix) with a chosen physics step, the physics world and the animators, the
// foundation's managers (layer table, progress with its bullet stocks, the level state held
// out of its level start, the input hub) and a player hub whose heroes are built from scene
// data, exactly as a level's scene builds them. Tests then drive it frame by frame.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/IUndergoPlayerAttack.h"
#include "game/core/LayerManager.h"
#include "game/core/Register.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/Register.h"
#include "game/player/bullets/PlayerBulletManager.h"
#include "game/player/heroes/HeroBlueManager.h"
#include "game/player/heroes/HeroGreenManager.h"
#include "game/player/heroes/HeroRedLimitEffectEnergy.h"
#include "game/player/heroes/HeroRedManager.h"
#include "game/support/GameFixture.h"
#include "game/support/ScenePieces.h"

namespace herotest {

namespace fs = std::filesystem;
using gametest::Json;

/// Something the player's bullets and body can damage; it counts what reaches it.
class DamageProbe : public eng::Behaviour, public IUndergoPlayerAttack {
public:
    void UndergoBulletPlayerAttack(int damage) override {
        ++bulletHits;
        lastDamage = damage;
    }
    void UndergoCollisionPlayerAttack(int damageCollision) override {
        ++bodyHits;
        lastDamage = damageCollision;
    }
    int bulletHits = 0;
    int bodyHits = 0;
    int lastDamage = 0;
};

/// Scene data of the three heroes beyond the defaults the fixture gives them.
struct HeroFields {
    Json red = Json::object();
    Json blue = Json::object();
    Json green = Json::object();
    float redGravity = 1;
    float blueGravity = 2;
};

class HeroTest : public gametest::RuntimeFixture {
protected:
    /// The physics step of the test's world; the worked examples use 0.25 seconds.
    virtual float FixedStep() const { return 0.02f; }

    void SetUp() override {
        RuntimeFixture::SetUp();
        eng::ProjectSettings settings;
        ReadShippedSettings(settings);
        if (HasFatalFailure()) return;
        settings.fixedStep = FixedStep();
        StartRuntime(settings, RUNNER_SOURCE_ASSETS);
        rt->SetSceneSource(loader->Source());
        auto& types = eng::TypeRegistry::Get();
        eng::RegisterEngineTypes(types, *assets);
        RegisterCore(types);
        RegisterPlayer(types);
        rt->AddSystem(std::make_unique<eng::PhysicsWorld>(*rt));
        rt->AddSystem(std::make_unique<eng::AnimationSystem>());
        gametest::ClearPlayerEvents();

        rt->CreateObject("Layers")->AddComponent<LayerManager>();
        game = rt->CreateObject("GameManager")->AddComponent<GameManager>();
        // The level state without its level start (which would pick a random hero): the tests
        // choose the hero and switch play on themselves.
        level = rt->CreateObject("GameLevelManager")->AddComponent<GameLevelManager>();
        level->SetEnabled(false);
        control = rt->CreateObject("PlayerControlManager")->AddComponent<PlayerControlManager>();
        GameLevelManager::isPlayGame = true;
    }

    void TearDown() override {
        GameLevelManager::isPlayGame = false;
        RuntimeFixture::TearDown();
    }

    // --- scene data ------------------------------------------------------------------------

    /// A hero object as the shipped template has it: body, box of 0.7 x 0.9, sprite, animator
    /// with the shipped controller, the behaviour with the given fields, an attack point, an
    /// energy effect and (blue) a leg marker at its feet.
    static Json HeroObject(const std::string& name, const std::string& controller,
                           const std::string& behaviour, Json fields, float gravity) {
        Json component = {{"type", behaviour},
                          {"tfPointAttack", "Player/" + name + "/PointAttack"},
                          {"objEffectEnergy", "Player/" + name + "/EffectEnergy"}};
        component.update(fields);
        Json children = Json::array(
            {{{"name", "PointAttack"}, {"position", {0.55, 0}}}, {{"name", "EffectEnergy"}}});
        if (behaviour == "HeroBlueManager") {
            children.push_back({{"name", "CheckPointLeg"}, {"position", {0, -0.5}}});
            if (!component.contains("tfCheckPointLeg"))
                component["tfCheckPointLeg"] = "Player/" + name + "/CheckPointLeg";
        }
        return {{"name", name},
                {"tag", "Player"},
                {"layer", "Player"},
                {"components",
                 {{{"type", "Rigidbody"}, {"gravityScale", gravity}, {"fixedRotation", true}},
                  {{"type", "BoxCollider"}, {"size", {0.7, 0.9}}, {"friction", 0}},
                  {{"type", "SpriteRenderer"},
                   {"sprite", "sprites/heroes/" + controller +
                                  (controller == "red" ? "_fly_00.png" : "_run_00.png")}},
                  {{"type", "Animator"}, {"controller", "anim/heroes/" + controller + ".json"}},
                  component}},
                {"children", children}};
    }

    /// Builds the player hub at parkAt with its three heroes and runs the creation and the
    /// before-first-frame steps (which derive the heroes' speeds), without a physics step.
    void BuildPlayer(float speedMoveEntry, HeroFields f = {}, eng::Vec2 parkAt = {-500, 0}) {
        Json red = {{"forceJump", 5}, {"objBullet", "templates/player/BulletHeroRed.json"}};
        red.update(f.red);
        Json blue = {{"forceJump", 9}, {"objBullet", "templates/player/BulletHeroBlue.json"}};
        blue.update(f.blue);
        Json green = {{"objBullet", "templates/player/BulletHeroGreen.json"}};
        green.update(f.green);
        Json player = {{"name", "Player"},
                       {"position", {parkAt.x, parkAt.y}},
                       {"components",
                        {{{"type", "PlayerManager"},
                          {"speedMoveEntry", speedMoveEntry},
                          {"tfLocalYRevival", "Player/PointRevival"}}}},
                       {"children",
                        {{{"name", "PointRevival"}, {"position", {0, 2}}},
                         HeroObject("HeroRed", "red", "HeroRedManager", red, f.redGravity),
                         HeroObject("HeroBlue", "blue", "HeroBlueManager", blue, f.blueGravity),
                         HeroObject("HeroGreen", "green", "HeroGreenManager", green, 2)}}};
        Build({player});
        // Thrown rather than asserted: a helper's failed assertion would let the test go on
        // with the heroes missing.
        pm = PlayerManager::instance.Get();
        if (!pm) throw std::runtime_error("no player hub was built");
        red_ = pm->Hero<HeroRedManager>();
        blue_ = pm->Hero<HeroBlueManager>();
        green_ = pm->Hero<HeroGreenManager>();
        if (!red_ || !blue_ || !green_) throw std::runtime_error("a hero is missing");
        rt->Frame(0);  // creation done; the before-first-frame steps run now
    }

    void Build(const std::vector<Json>& objects) {
        std::string error;
        if (!loader->BuildScene(Json{{"objects", objects}}, "test scene", error))
            throw std::runtime_error(error);
    }

    /// A solid block on a layer, given by its centre and size (no body: a static collider).
    eng::Object* Block(const std::string& name, eng::Vec2 centre, eng::Vec2 size,
                       const std::string& layer = "Floor") {
        eng::Object* o = rt->CreateObject(name);
        o->SetLayer(rt->Settings().LayerNumber(layer));
        o->SetPosition(eng::Vec3(centre, 0));
        o->AddComponent<eng::BoxCollider>()->SetSize(size);
        return o;
    }
    /// A floor whose top surface is at height top, wide enough for every test.
    eng::Object* FloorAt(float top, const std::string& layer = "Floor") {
        return Block("Floor", {0, top - 0.5f}, {400, 1}, layer);
    }
    /// A ceiling whose lower surface is at height bottom.
    eng::Object* CeilingAt(float bottom, const std::string& layer = "Floor") {
        return Block("Ceiling", {0, bottom + 0.5f}, {400, 1}, layer);
    }

    /// Makes a hero active (from no hero, nobody moves) and puts it at a position, as the
    /// level start puts it on its start point.
    eng::Object* Activate(CharacterHero hero, eng::Vec2 at) {
        pm->ChangeHero(hero);
        eng::Object* o = pm->tfHeroPlay.Get();
        if (o) o->SetPosition(eng::Vec3(at, 0));
        return o;
    }

    /// Fills a field of a component exactly as scene data does.
    void SetField(eng::Component* c, const std::string& field, const Json& value) {
        gametest::SetField(*loader, c, field, value);
    }

    eng::Template TemplateAt(const std::string& path) { return loader->GetTemplate(path, nullptr); }
    /// A copy of a shipped template at a position (a failure of the test when there is none).
    eng::Object* Copy(const std::string& templatePath, eng::Vec2 at) {
        eng::Object* o = eng::Instantiate(TemplateAt(templatePath), eng::Vec3(at, 0));
        if (!o) ADD_FAILURE() << "could not copy " << templatePath;
        return o;
    }
    /// The component T of such a copy (a failure of the test when it carries none).
    template <class T>
    T* CopyOf(const std::string& templatePath, eng::Vec2 at) {
        eng::Object* o = Copy(templatePath, at);
        T* component = o ? o->GetComponent<T>() : nullptr;
        if (o && !component) ADD_FAILURE() << templatePath << " carries no such component";
        return component;
    }
    /// A copy of the blue hero's bullet at a position, started towards direction.
    PlayerBulletManager* Shoot(eng::Vec2 from, eng::Vec2 direction, float speed, int damage) {
        auto* bullet = CopyOf<PlayerBulletManager>("templates/player/BulletHeroBlue.json", from);
        if (bullet) bullet->ActionBulletPlayer(direction, speed, damage);
        return bullet;
    }

    /// Frames of exactly one physics step each.
    void Steps(int n) { RunFrames(n, FixedStep()); }
    /// Steps until cond holds, at most limit steps; whether it came.
    template <class Cond>
    bool StepUntil(Cond cond, int limit = 300) {
        return RunFramesUntil(cond, limit, FixedStep());
    }

    static eng::Rigidbody* Body(eng::Component* c) {
        return c->GetObject()->GetComponent<eng::Rigidbody>();
    }
    static eng::Animator* Anim(eng::Component* c) {
        return c->GetObject()->GetComponent<eng::Animator>();
    }
    static eng::Object* Child(eng::Component* c, const char* name) {
        return c->GetObject()->Find(name);
    }

    GameManager* game = nullptr;
    GameLevelManager* level = nullptr;
    PlayerControlManager* control = nullptr;
    PlayerManager* pm = nullptr;
    HeroRedManager* red_ = nullptr;
    HeroBlueManager* blue_ = nullptr;
    HeroGreenManager* green_ = nullptr;
};

/// The same, with the worked examples' physics step of a quarter second.
class QuarterStepTest : public HeroTest {
protected:
    float FixedStep() const override { return 0.25f; }
};

}  // namespace herotest
