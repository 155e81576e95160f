#pragma once
// A small level for the hazards' tests, on the whole runtime (physics, animators, visibility,
// silent audio) and the shipped project settings: the layer table, the progress, the sound
// owner with a pool of effect sources, the level state with its real level start, the
// checkpoints, the camera that follows the hero, the shipped player hub and a floor. Tests add
// their hazards as scene data, start the level and drive it frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerManager.h"
#include "game/level/LevelTestSupport.h"
#include "game/player/PlayerManager.h"

namespace hazardtest {

using leveltest::Json;

class HazardTest : public leveltest::LevelTest {
protected:
    /// The floor's top surface; a hero standing on it has its centre 0.45 higher.
    static constexpr float kFloorTop = 0;
    static constexpr int kSfxSources = 6;

    /// The sound owner with a music source and kSfxSources effect sources, so that every
    /// effect of a test finds a free one.
    static Json SoundWithPool() { return gametest::SoundManagerObject(kSfxSources, true); }

    /// A solid block on a layer, by its centre and size.
    static Json Block(const std::string& name, eng::Vec2 centre, eng::Vec2 size,
                      const std::string& layer = "Floor") {
        Json block = gametest::BlockObject(name, centre, size, layer);
        block["components"][0]["friction"] = 0;
        return block;
    }
    /// Floor from x = from to x = to, its top at kFloorTop.
    static Json FloorPiece(const std::string& name, float from, float to) {
        return Block(name, {(from + to) / 2, kFloorTop - 0.5f}, {to - from, 1});
    }

    /// A shipped hazard template placed at a position, with component overrides.
    static Json Hazard(const std::string& file, const std::string& name, eng::Vec2 at,
                       Json components = Json::array()) {
        Json o = {{"template", "templates/hazards/" + file + ".json"},
                  {"name", name},
                  {"position", {at.x, at.y}}};
        if (!components.empty()) o["components"] = components;
        return o;
    }
    /// A trigger area of a given kind on a given layer (no art), by its centre and size.
    static Json Zone(const std::string& type, const std::string& name, eng::Vec2 centre,
                     eng::Vec2 size, const std::string& layer) {
        return {{"name", name},
                {"layer", layer},
                {"position", {centre.x, centre.y}},
                {"components",
                 {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y}}},
                  {{"type", type}}}}};
    }
    /// A real walking enemy patrolling on the floor between two markers at x = left and
    /// x = right (the markers stand apart: the patrol reads where they are every step).
    static std::vector<Json> Walker(const std::string& name, float x, float left, float right,
                                    bool moveRight) {
        return {{{"name", name + " Left"}, {"position", {left, kFloorTop + 0.5f}}},
                {{"name", name + " Right"}, {"position", {right, kFloorTop + 0.5f}}},
                {{"name", name},
                 {"layer", "Enemy"},
                 {"tag", "Enemy"},
                 {"position", {x, kFloorTop + 0.4f}},
                 {"components",
                  {{{"type", "Rigidbody"}, {"fixedRotation", true}},
                   {{"type", "BoxCollider"}, {"size", {0.8, 0.8}}, {"friction", 0}},
                   {{"type", "EnemyMoveLand"},
                    {"speedMoveLand", 3},
                    {"point", 40},
                    {"isMoveRight", moveRight},
                    {"tfCheckPointLeft", name + " Left"},
                    {"tfCheckPointRight", name + " Right"}}}}}};
    }

    /// Builds the level with the hazards given and a floor from x = -20 to x = floorEnd (when
    /// floorEnd > -20; extra floor pieces come with the hazards), without starting it.
    void BuildLevel(std::vector<Json> extra, float floorEnd = 400) {
        std::vector<Json> objects = {
            {{"name", "Layers"}, {"components", {{{"type", "LayerManager"}}}}},
            Progress(),
            SoundWithPool(),
            Level(100, 200),
            CheckPoints(0, 500, kFloorTop + 0.5f),
        };
        for (Json& o : CameraObjects(5, 30, -30)) objects.push_back(std::move(o));
        objects.push_back(Player(-50, 10));
        if (floorEnd > -20) objects.push_back(FloorPiece("Floor", -20, floorEnd));
        for (Json& o : extra) objects.push_back(std::move(o));
        Build(objects);
    }

    /// Builds the level, runs its start until play is on, makes `hero` the active hero and
    /// puts it standing at x.
    void StartLevel(CharacterHero hero, float x, std::vector<Json> extra, float floorEnd = 400) {
        BuildLevel(std::move(extra), floorEnd);
        if (HasFatalFailure()) return;
        Step();
        for (int i = 0; i < 200 && !GameLevelManager::isPlayGame; ++i) Step();
        ASSERT_TRUE(GameLevelManager::isPlayGame);
        pm = PlayerManager::instance.Get();
        level = GameLevelManager::instance.Get();
        ASSERT_TRUE(pm && level);
        pm->ChangeHero(hero);
        heroObject = pm->tfHeroPlay.Get();
        ASSERT_NE(heroObject, nullptr);
        heroObject->SetPosition(eng::Vec3(x, kFloorTop + 0.45f, 0));
    }

    /// Steps until the condition holds; false when it does not within maxSteps.
    template <class F>
    bool StepUntil(F condition, int maxSteps = 1000) {
        return RunFramesUntil(condition, maxSteps, eng::Time::fixedDeltaTime);
    }

    int Lives() const { return level->lifeCurrent; }

    /// Fills a component's field exactly as scene data does.
    void SetField(eng::Component* c, const std::string& field, const Json& value) {
        gametest::SetField(engine->loader(), c, field, value);
    }

    /// Effect sources now playing this clip.
    int SourcesPlaying(const std::string& clipPath) {
        std::string error;
        const eng::AudioClip* clip = engine->assets().Load<eng::AudioClip>(clipPath, error);
        EXPECT_NE(clip, nullptr) << error;
        int n = 0;
        for (int i = 1; i <= kSfxSources; ++i) {
            eng::Object* o = Find("SoundManager/Sfx " + std::to_string(i));
            auto* source = o ? o->GetComponent<eng::AudioSource>() : nullptr;
            if (source && source->Clip() == clip && source->IsPlaying()) ++n;
        }
        return n;
    }

    /// The player's layer ignores the trap layer (the undying protection is on).
    static bool Protected() {
        return eng::Physics::GetIgnoreLayerCollision(LayerManager::iLayerPlayer,
                                                     LayerManager::iLayerTrap);
    }

    PlayerManager* pm = nullptr;
    GameLevelManager* level = nullptr;
    eng::Object* heroObject = nullptr;
};

}  // namespace hazardtest
