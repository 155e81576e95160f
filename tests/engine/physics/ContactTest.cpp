// Solid contacts: who hears them and who is named as the other party, and layer switches
// that take effect at once for contacts already under way.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr int kPlayer = 8, kFloor = 9, kEnemy = 10, kLoose = 11;

ProjectSettings Layers() {
    ProjectSettings s;
    s.layers[kPlayer] = "Player";
    s.layers[kFloor] = "Floor";
    s.layers[kEnemy] = "Enemy";
    s.layers[kLoose] = "NoCollisionPlayer";
    s.SetLayersCollide(kLoose, kFloor, false);
    return s;
}

struct Contacts : PhysicsFixture {
    Contacts() : PhysicsFixture(Layers()) {}

    // A dynamic hero whose box sits on a child object, above a floor without a body.
    void Scene() {
        floor = Box("floor", {0, -0.5f}, {20, 1}, false);
        floor->SetLayer(kFloor);
        hero = Make("hero", {0, 1});
        hero->SetLayer(kPlayer);
        hero->AddComponent<Rigidbody>()->SetFixedRotation(true);
        feet = Make("feet", {0, 0.5f}, hero);
        feet->SetLayer(kPlayer);
        feet->AddComponent<BoxCollider>();
        atHero = hero->AddComponent<Listener>();
        atFeet = feet->AddComponent<Listener>();
        atFloor = floor->AddComponent<Listener>();
    }
    /// Steps until the hero lands once more on the floor, then lets it settle.
    void Land() {
        int before = atFloor->Count("CollisionEnter");
        for (int i = 0; i < 100 && atFloor->Count("CollisionEnter") == before; ++i) Step();
        ASSERT_EQ(atFloor->Count("CollisionEnter"), before + 1);
        Step(20);
    }

    Object *floor = nullptr, *hero = nullptr, *feet = nullptr;
    Listener *atHero = nullptr, *atFeet = nullptr, *atFloor = nullptr;
};

TEST_F(Contacts, BothPartiesHearAndTheOtherIsTheObjectCarryingTheBody) {
    Scene();
    Land();
    EXPECT_EQ(atFeet->calls.front(), "CollisionEnter:floor");  // no body: its own object
    EXPECT_EQ(atHero->calls.front(), "CollisionEnter:floor");
    EXPECT_EQ(atFloor->calls.front(), "CollisionEnter:hero");  // the body's, not the feet
    const Collision& heard = atFloor->collisions.front();
    EXPECT_EQ(heard.otherCollider, feet->GetComponent<Collider>());
    EXPECT_EQ(heard.collider, floor->GetComponent<Collider>());
    EXPECT_NEAR(heard.normal.y, 1, 1e-5f);  // from the floor towards the hero
    EXPECT_NEAR(atHero->collisions.front().normal.y, -1, 1e-5f);
    EXPECT_LT(atHero->collisions.front().relativeVelocity.y, 0);  // the hero came down
    EXPECT_NEAR(heard.point.y, 0, 0.02f);
    EXPECT_GT(atFloor->Count("CollisionStay"), 0);
    EXPECT_EQ(atHero->Count("CollisionStay"), atFloor->Count("CollisionStay"));
    EXPECT_NEAR(feet->Position().y, 0.5f, 0.02f);

    hero->GetComponent<Rigidbody>()->SetVelocity({0, 5});
    Step(5);
    EXPECT_EQ(atFloor->calls.back(), "CollisionExit:hero");
    EXPECT_EQ(atFeet->Count("CollisionExit"), 1);
    EXPECT_EQ(atHero->Count("CollisionExit"), 1);
}

TEST_F(Contacts, ALayerPairSwitchedOffEndsTheContactAtOnceAndSwitchedOnMeetsAgain) {
    Scene();
    Object* zone = Box("zone", {0, 0.5f}, {3, 1}, false, BodyType::Static, true);
    zone->SetLayer(kFloor);
    auto* atZone = zone->AddComponent<Listener>();
    Land();
    ASSERT_EQ(atZone->Count("TriggerEnter"), 1);
    float resting = hero->Position().y;

    Physics::IgnoreLayerCollision(kPlayer, kFloor, true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPlayer, kFloor));
    EXPECT_EQ(world->ContactCount(), 0);
    EXPECT_EQ(world->TriggerPairCount(), 0);
    atHero->Clear();
    Step();
    EXPECT_EQ(atHero->calls, (std::vector<std::string>{"CollisionExit:floor", "TriggerExit:zone"}));
    EXPECT_EQ(atZone->Count("TriggerExit"), 1);
    Step(10);
    EXPECT_LT(hero->Position().y, resting - 0.05f);  // falls through
    EXPECT_EQ(atHero->Count("CollisionEnter") + atZone->Count("TriggerEnter"), 1);

    hero->SetPosition(Vec2(0, 1));
    hero->GetComponent<Rigidbody>()->SetVelocity({});
    Physics::IgnoreLayerCollision(kPlayer, kFloor, false);
    Land();
    EXPECT_EQ(atHero->Count("CollisionEnter"), 1);
    EXPECT_EQ(atZone->Count("TriggerEnter"), 2);
    EXPECT_NEAR(hero->Position().y, resting, 0.01f);
}

TEST_F(Contacts, ARestingPairHearsNoStayUntilSomethingMovesAndThenEnds) {
    Scene();
    Land();
    auto* rb = hero->GetComponent<Rigidbody>();
    Step(60);
    ASSERT_FALSE(rb->IsAwake());
    int stays = atHero->Count("CollisionStay");
    Step(10);
    EXPECT_EQ(atHero->Count("CollisionStay"), stays);  // asleep: no Stay every step
    EXPECT_TRUE(feet->GetComponent<Collider>()->IsTouching(floor->GetComponent<Collider>()));

    floor->SetPosition(Vec2(0, -5));  // the floor is taken away by its transform
    Step();
    EXPECT_TRUE(rb->IsAwake());
    EXPECT_EQ(atHero->calls.back(), "CollisionExit:floor");
    Step(5);
    EXPECT_LT(hero->Position().y, 0.9f);
}

// Switches the player off the enemy layer from inside the hero's contact, as a death does.
struct Protector : Behaviour {
    void OnCollisionEnter(const Collision&) override {
        Physics::IgnoreLayerCollision(kPlayer, kEnemy, true);
    }
};

TEST_F(Contacts, ASwitchFromInsideACallbackEndsThePairWithinTheSameStep) {
    ProjectSettings& s = rt.MutableSettings();
    s.gravity = {0, 0};
    Object* hero = Box("hero", {0, 0}, {1, 1});
    hero->SetLayer(kPlayer);
    auto* atHero = hero->AddComponent<Listener>();
    hero->AddComponent<Protector>();
    Object* enemy = Box("enemy", {1.2f, 0}, {1, 1}, false);
    enemy->SetLayer(kEnemy);
    auto* atEnemy = enemy->AddComponent<Listener>();
    hero->GetComponent<Rigidbody>()->SetVelocity({5, 0});
    for (int i = 0; i < 20 && atHero->calls.empty(); ++i) Step();
    EXPECT_EQ(atHero->calls,
              (std::vector<std::string>{"CollisionEnter:enemy", "CollisionExit:enemy"}));
    // The enemy hears the Enter only if its side came first; an Exit only after an Enter.
    EXPECT_EQ(atEnemy->Count("CollisionEnter"), atEnemy->Count("CollisionExit"));
    hero->GetComponent<Rigidbody>()->SetVelocity({5, 0});  // the touch stopped it
    Step(20);
    EXPECT_GT(hero->Position().x, 2);  // passes through the enemy now
    EXPECT_EQ(atHero->calls.size(), 2u);
}

TEST_F(Contacts, AnObjectMovedToAnotherLayerIsRefilteredAtOnce) {
    Scene();
    Land();
    feet->SetLayer(kLoose);  // the collider's own object decides
    EXPECT_EQ(world->ContactCount(), 0);
    Step();
    EXPECT_EQ(atFeet->calls.back(), "CollisionExit:floor");
    float y = hero->Position().y;
    Step(10);
    EXPECT_LT(hero->Position().y, y - 0.05f);
    feet->SetLayer(kPlayer);
    hero->SetPosition(Vec2(0, 1));
    Land();
    EXPECT_EQ(atFeet->Count("CollisionEnter"), 2);
}

// Takes away what it lands on, from inside the contact.
struct Breaker : Behaviour {
    int heard = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++heard;
        Runtime::Get().RemoveImmediate(c.other);
    }
};

TEST_F(Contacts, RemovingThePartiesFromACallbackIsSafe) {
    Object* hero = Box("hero", {0, 1}, {3, 1});
    auto* breaker = hero->AddComponent<Breaker>();
    std::vector<Ref<Listener>> tiles;
    for (int i = 0; i < 3; ++i) {
        Object* tile = Box("tile" + std::to_string(i), {-1.0f + i, 0}, {1, 1}, false);
        tiles.push_back(tile->AddComponent<Listener>());
    }
    hero->SetPosition(Vec2(0, 0.99f));  // lands on all three at once
    Step();
    EXPECT_EQ(breaker->heard, 3);
    for (auto& t : tiles) EXPECT_FALSE(t);
    Step(30);
    EXPECT_LT(hero->Position().y, 0);  // nothing left to stand on
    EXPECT_EQ(world->ContactCount(), 0);
}

}  // namespace
}  // namespace physics_test
