// Every pickup knows the hero by the object that carries its body, so a hero whose collider sits
// on a child object (untagged, on the default layer) collects them all the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PickupTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/pickups/ItemEnergy.h"
#include "game/pickups/ItemsBullet.h"
#include "game/pickups/ItemsCoin.h"
#include "game/pickups/ItemsConfineInCage.h"
#include "game/pickups/ItemsHaloUndying.h"
#include "game/pickups/ItemsMagnet.h"

namespace pickuptest {
namespace {

using PickupHeroBodyTest = PickupTest;

TEST_F(PickupHeroBodyTest, AHeroWhoseColliderIsOnAChildCollectsEveryPickup) {
    BuildLevel();
    Stand(CharacterHero::HeroBlue, -100);
    LoseLifeBeforeTheHeroes();  // room for the freed creature's life
    struct Case {
        const char* pickup;
        std::function<bool(eng::Object*)> collected;
    } cases[] = {
        {"ItemsCoin", [](eng::Object* o) { return !o->ActiveSelf(); }},
        {"ItemEnergy", [](eng::Object* o) { return !o->ActiveSelf(); }},
        {"ItemsBulletBlue",
         [](eng::Object* o) { return !o->GetComponent<eng::Collider>()->Enabled(); }},
        {"ItemsHaloUndying",
         [](eng::Object* o) { return o->GetComponent<ItemsHaloUndying>()->IsEffect(); }},
        {"ItemsMagnet", [](eng::Object* o) { return o->GetComponent<ItemsMagnet>()->IsMagnet(); }},
        {"ItemsConfineInCage",
         [](eng::Object* o) { return !o->GetComponent<eng::Collider>()->Enabled(); }},
    };
    float x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickup);
        eng::Object* pickup = Place(c.pickup, {x, 3});
        ASSERT_NE(pickup, nullptr);
        // The body on the hero's layer and tag; its only collider on a plain child.
        eng::Object* rig = rt->CreateObject(std::string("Rig ") + c.pickup);
        rig->SetLayer(LayerManager::iLayerPlayer);
        rig->SetTag("Player");
        rig->SetPosition(eng::Vec3(x, 3, 0));
        rig->AddComponent<eng::Rigidbody>()->SetGravityScale(0);
        eng::Object* shape = rt->CreateObject("Shape", rig);
        shape->AddComponent<eng::BoxCollider>()->SetSize({0.7f, 0.9f});
        ASSERT_EQ(shape->GetComponent<eng::Collider>()->BodyObject(), rig);
        Steps(2);
        EXPECT_TRUE(c.collected(pickup));
        rig->SetActive(false);
        x += 10;
    }
    EXPECT_EQ(level->lifeCurrent, 3) << "the freed creature gave its life";
    EXPECT_TRUE(static_cast<bool>(pm->isPlayerEnergy));
}

}  // namespace
}  // namespace pickuptest
