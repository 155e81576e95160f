#pragma once
// Small scenes for the pickups: the heroes' fixture (shipped project settings, physics,
// animators, layer table, progress, level state, input hub and the real player hub with its
// three heroes built from scene data) with the pickups registered, a sound manager with two
// effect sources on a silent audio system, and helpers that place pickups from their shipped
// templates.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/data/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/LayerManager.h"
#include "game/pickups/RegisterPickups.h"
#include "game/player/bullets/PlayerBulletManager.h"
#include "game/player/heroes/HeroTestSupport.h"
#include "game/services/Register.h"
#include "game/services/SoundManager.h"
#include "game/support/ScenePieces.h"

namespace pickuptest {

using herotest::Json;

class PickupTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterServices(eng::TypeRegistry::Get());
        RegisterPickups(eng::TypeRegistry::Get());
        rt->AddSystem(std::make_unique<eng::AudioSystem>(false));
        Build({gametest::SoundManagerObject(2, false)});
        sound = SoundManager::instance.Get();
        ASSERT_NE(sound, nullptr);
    }

    /// The player hub (heroes standing still unless a speed is given) on a floor at height 0.
    void BuildLevel(float speedMoveEntry = 0) {
        BuildPlayer(speedMoveEntry);
        FloorAt(0);
    }
    /// Makes a hero active standing on the floor at x.
    eng::Object* Stand(CharacterHero hero, float x) { return Activate(hero, {x, 0.45f}); }

    /// A copy of a shipped pickup template at a position, as a level or the shop places it.
    eng::Object* Place(const std::string& name, eng::Vec2 at) {
        return Copy("templates/pickups/" + name + ".json", at);
    }
    template <class T>
    T* PlaceKind(const std::string& name, eng::Vec2 at) {
        return CopyOf<T>("templates/pickups/" + name + ".json", at);
    }

    /// A plain dynamic body on a layer (not a hero), e.g. to show who is not a collector.
    eng::Object* Body(const std::string& name, eng::Vec2 at, const std::string& layer,
                      const std::string& tag = "Untagged") {
        eng::Object* o = rt->CreateObject(name);
        o->SetLayer(rt->Settings().LayerNumber(layer));
        o->SetTag(tag);
        o->SetPosition(eng::Vec3(at, 0));
        o->AddComponent<eng::Rigidbody>()->SetGravityScale(0);
        o->AddComponent<eng::BoxCollider>()->SetSize({0.7f, 0.9f});
        return o;
    }

    /// The clip an effect source of the sound manager plays now, by path ("" when none).
    std::string SfxPlaying() {
        for (const char* name : {"SoundManager/Sfx 1", "SoundManager/Sfx 2"}) {
            eng::Object* o = rt->ActiveScene()->Find(name);
            auto* source = o ? o->GetComponent<eng::AudioSource>() : nullptr;
            if (source && source->IsPlaying() && source->Clip()) return source->Clip()->Name();
        }
        return "";
    }
    float SfxVolume(const std::string& clip) {
        for (const char* name : {"SoundManager/Sfx 1", "SoundManager/Sfx 2"}) {
            eng::Object* o = rt->ActiveScene()->Find(name);
            auto* source = o ? o->GetComponent<eng::AudioSource>() : nullptr;
            if (source && source->IsPlaying() && source->Clip() && source->Clip()->Name() == clip)
                return source->Volume();
        }
        return -1;
    }

    /// Takes one life through the level state (before the hub exists, so no death is played)
    /// and turns play back on.
    void LoseLifeBeforeTheHeroes() {
        level->PlayerDie();
        GameLevelManager::isPlayGame = true;
    }

    int Coins() const { return game->gameData.coin; }
    bool PlayerIgnoresEnemies() const {
        return eng::Physics::GetIgnoreLayerCollision(LayerManager::iLayerPlayer,
                                                     LayerManager::iLayerEnemy);
    }

    SoundManager* sound = nullptr;
};

/// The same with a physics step of a quarter second, for exact step counts.
class QuarterStepPickupTest : public PickupTest {
protected:
    float FixedStep() const override { return 0.25f; }
};

}  // namespace pickuptest
