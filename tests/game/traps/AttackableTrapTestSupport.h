#pragma once
// Small scenes for the attackable traps: the heroes' fixture (shipped project settings, physics,
// animators, layer table, progress, level state, input hub and the real player hub with its
// three heroes built from scene data) with the traps registered, and helpers that place traps
// from their shipped templates or build plain ones in code.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/bullets/PlayerBulletManager.h"
#include "game/player/heroes/HeroTestSupport.h"
#include "game/traps/ElementMeteors.h"
#include "game/traps/ObjectBroken.h"
#include "game/traps/RegisterTraps.h"
#include "game/traps/TrapManager.h"
#include "game/traps/TrapMeteors.h"
#include "game/traps/TrapRotation.h"
#include "game/traps/TrapSpring.h"
#include "game/traps/TrapWallBroken.h"

namespace traptest {

using herotest::Json;

class TrapTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterAttackableTraps(eng::TypeRegistry::Get());
    }

    /// The player hub whose heroes hit with the given contact damage (energy: 50).
    void BuildHeroes(int damageCollisionBasic, float speedMoveEntry = 5) {
        herotest::HeroFields f;
        const Json damage = {{"damageCollisionBasic", damageCollisionBasic},
                             {"damageCollisionEnergy", 50}};
        f.red = f.blue = f.green = damage;
        BuildPlayer(speedMoveEntry, f);
    }

    /// A copy of a shipped template at a position.
    eng::Object* Place(const std::string& templatePath, eng::Vec2 at) {
        return Copy(templatePath, at);
    }
    template <class T>
    T* PlaceTrap(const std::string& templatePath, eng::Vec2 at) {
        return CopyOf<T>(templatePath, at);
    }

    /// A trap of kind T built in code on the "Trap" layer: a box collider (solid or trigger)
    /// and the behaviour with the given scene data.
    template <class T>
    T* TrapInCode(const std::string& name, eng::Vec2 at, eng::Vec2 size, bool trigger,
                  const Json& fields = Json::object()) {
        eng::Object* o = rt->CreateObject(name);
        o->SetLayer(rt->Settings().LayerNumber("Trap"));
        o->SetPosition(eng::Vec3(at, 0));
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        T* trap = o->AddComponent<T>();
        for (auto& [key, value] : fields.items()) SetField(trap, key, value);
        return trap;
    }

    eng::Vec2 HeroAt() const { return pm->tfHeroPlay->Position().xy(); }
};

/// The same with a physics step of a quarter second, for exact step counts.
class QuarterStepTrapTest : public TrapTest {
protected:
    float FixedStep() const override { return 0.25f; }
};

}  // namespace traptest
