// Ray casts and overlap tests: layer masks, triggers, rays that start inside, and objects
// moved since the last step.
#include <algorithm>
#include <random>

#include "PhysicsFixture.h"
#include "engine/physics/Box2dBridge.h"

namespace physics_test {
namespace {

struct Queries : PhysicsFixture {
    Queries() : PhysicsFixture(NoGravity()) {
        // Boxes along x on layers 8, 9 and 10; the middle one carries a dynamic body.
        a = Box("a", {2, 0}, {1, 1}, false);
        a->SetLayer(8);
        b = Box("b", {4, 0}, {1, 1});
        b->SetLayer(9);
        c = Box("c", {6, 0}, {1, 1}, false);
        c->SetLayer(10);
    }
    Object *a, *b, *c;
};

TEST_F(Queries, ARayFindsTheNearestColliderOfItsMask) {
    struct Case {
        int mask;
        float distance;
        const char* want;  // nullptr: no hit
    };
    for (Case k : {Case{Physics::kAllLayers, Physics::kInfinity, "a"}, Case{1 << 9, 10, "b"},
                   Case{(1 << 9) | (1 << 10), 10, "b"}, Case{1 << 10, 10, "c"},
                   Case{1 << 10, 5, nullptr}, Case{1 << 0, 10, nullptr}}) {
        RaycastHit hit = Physics::Raycast({0, 0}, {1, 0}, k.distance, k.mask);
        if (!k.want) {
            EXPECT_FALSE(hit) << "mask " << k.mask;
            continue;
        }
        ASSERT_TRUE(hit) << "mask " << k.mask;
        EXPECT_EQ(hit.collider->GetObject()->Name(), k.want);
    }

    RaycastHit hit = Physics::Raycast({0, 0}, {3, 0}, 10, 1 << 9);  // direction need not be unit
    EXPECT_EQ(hit.object, b);
    EXPECT_EQ(hit.rigidbody, b->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.35f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
}

TEST_F(Queries, TriggersAreHitUnlessSwitchedOff) {
    Object* zone = Box("zone", {1, 0}, {0.5f, 3}, false, BodyType::Static, true);
    EXPECT_TRUE(Physics::QueriesHitTriggers());
    EXPECT_EQ(Physics::Raycast({0, 0}, {1, 0}).object, zone);
    EXPECT_EQ(Physics::OverlapPoint({1, 1}), zone->GetComponent<Collider>());
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::Raycast({0, 0}, {1, 0}).object, a);
    EXPECT_EQ(Physics::OverlapPoint({1, 1}), nullptr);
}

TEST_F(Queries, ARayStartingInsideHitsThatColliderAtDistanceZeroUnlessSwitchedOff) {
    RaycastHit inside = Physics::Raycast({2, 0}, {1, 0}, 10);
    EXPECT_EQ(inside.object, a);
    EXPECT_EQ(inside.distance, 0);
    EXPECT_EQ(inside.point, Vec2(2, 0));
    EXPECT_EQ(inside.normal, Vec2(-1, 0));
    Physics::SetQueriesStartInColliders(false);
    EXPECT_EQ(Physics::Raycast({2, 0}, {1, 0}, 10).object, b);
}

TEST_F(Queries, OverlapTestsHonourTheirMasks) {
    EXPECT_EQ(Physics::OverlapPoint({4.4f, 0.4f}), b->GetComponent<Collider>());
    EXPECT_EQ(Physics::OverlapPoint({4.4f, 0.4f}, 1 << 8), nullptr);
    EXPECT_EQ(Physics::OverlapPoint({3, 0}), nullptr);

    EXPECT_EQ(Physics::OverlapCircle({3, 0}, 0.6f, 1 << 9), b->GetComponent<Collider>());
    EXPECT_EQ(Physics::OverlapCircle({3, 0}, 0.4f), nullptr);
    auto all = Physics::OverlapCircleAll({3, 0}, 0.6f);
    EXPECT_EQ(all.size(), 2u);

    EXPECT_EQ(Physics::OverlapBox({5, 0}, {1.2f, 0.2f}, 0, 1 << 10), c->GetComponent<Collider>());
    EXPECT_EQ(Physics::OverlapBox({5, 0}, {1.2f, 0.2f}, 90), nullptr);  // turned: too short
    auto row = Physics::OverlapBoxAll({4, 0}, {6, 1}, 0, (1 << 8) | (1 << 10));
    std::vector<std::string> names;
    for (Collider* col : row) names.push_back(col->GetObject()->Name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Physics::OverlapPointAll({4, 0}, 1 << 9).size(), 1u);
}

TEST_F(Queries, QueriesSeeObjectsWhereTheyAreNow) {
    b->SetPosition(Vec2(0, 5));  // no step in between
    EXPECT_EQ(Physics::OverlapPoint({0, 5}), b->GetComponent<Collider>());
    EXPECT_EQ(Physics::OverlapPoint({4, 0}), nullptr);
    b->SetActive(false);
    EXPECT_EQ(Physics::OverlapPoint({0, 5}), nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0}, {0, 1}, 10));

    Physics::SetAutoSyncTransforms(false);  // then they see the world as last synced
    c->SetPosition(Vec2(0, -5));
    EXPECT_EQ(Physics::OverlapPoint({0, -5}), nullptr);
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapPoint({0, -5}), c->GetComponent<Collider>());
}

// Moves the object it sits on to where it is told, on its first update.
struct Mover : Behaviour {
    Vec2 to;
    bool done = false;
    void Update() override {
        if (done) return;
        GetObject()->SetPosition(to);
        done = true;
    }
};

TEST_F(Queries, QueriesOneAfterAnotherSeeEveryMoveInBetween) {
    // Each query looks at the world after one before it (nothing moved in between, so
    // nothing to sync) and then something moves without a physics step.
    Collider* atB = b->GetComponent<Collider>();
    Object* arm = Box("arm", {0, 0}, {0.5f, 0.5f}, false);
    arm->SetParent(b, false);  // rides b's body, on an object of its own
    arm->SetLocalPosition(Vec3(0, 2, 0));
    Collider* atArm = arm->GetComponent<Collider>();
    ASSERT_EQ(Physics::OverlapPoint({4, 2}), atArm);
    ASSERT_EQ(Physics::OverlapPoint({4, 0}), atB);

    b->SetPosition(Vec2(0, 5));  // the body
    EXPECT_EQ(Physics::OverlapPoint({0, 5}), atB);
    EXPECT_EQ(Physics::OverlapPoint({0, 7}), atArm);
    arm->SetLocalPosition(Vec3(1, 2, 0));  // the collider on its own object
    EXPECT_EQ(Physics::OverlapPoint({0, 7}), nullptr);
    EXPECT_EQ(Physics::OverlapPoint({1, 7}), atArm);
    arm->SetParent(nullptr, true);  // off the body, where it was
    b->SetPosition(Vec2(0, 9));
    EXPECT_EQ(Physics::OverlapPoint({1, 7}), atArm);
    EXPECT_EQ(Physics::OverlapPoint({0, 9}), atB);
    a->SetRotation(45);  // a collider with a body of its own: its corner reaches farther
    EXPECT_EQ(Physics::OverlapPoint({2.6f, 0}), a->GetComponent<Collider>());

    // Moved by a behaviour during a frame, asked after it.
    Collider* atC = c->GetComponent<Collider>();
    c->AddComponent<Mover>()->to = {6, -4};
    rt.Frame(0.001f);  // less than a physics step
    EXPECT_EQ(Physics::OverlapPoint({6, -4}), atC);
    EXPECT_EQ(Physics::OverlapPoint({6, 0}), nullptr);

    // Moved while switched off, switched on with no move since the last query.
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetSimulated(false);
    EXPECT_EQ(Physics::OverlapPoint({0, 9}), nullptr);
    b->SetPosition(Vec2(-3, 0));
    EXPECT_EQ(Physics::OverlapPoint({-3, 0}), nullptr);
    rb->SetSimulated(true);
    EXPECT_EQ(Physics::OverlapPoint({-3, 0}), atB);
    EXPECT_EQ(Physics::OverlapPoint({0, 9}), nullptr);
}

TEST_F(Queries, AStepThatMovesABodyBringsWhatIsBelowItAlong) {
    // A body of its own below a moving one is placed from its object, which the step moved.
    Object* cart = Box("cart", {0, -10}, {1, 1});
    cart->GetComponent<Rigidbody>()->SetVelocity({50, 0});
    Object* lamp = Box("lamp", {0, 0}, {0.5f, 0.5f}, true, BodyType::Kinematic);
    lamp->SetParent(cart, false);
    lamp->SetLocalPosition(Vec3(0, 3, 0));
    Object* lone = Box("lone", {0, -20}, {1, 1});  // nothing below it
    lone->GetComponent<Rigidbody>()->SetVelocity({50, 0});
    Step();
    float x = cart->Position().x;
    ASSERT_GT(x, 0.5f);
    EXPECT_EQ(lamp->Position().x, x);
    EXPECT_EQ(Physics::OverlapPoint({x, -7}), lamp->GetComponent<Collider>());
    EXPECT_EQ(Physics::OverlapPoint({0, -7}), nullptr);
    EXPECT_EQ(Physics::OverlapPoint({lone->Position().x, -20}), lone->GetComponent<Collider>());
    lone->SetPosition(Vec2(0, -30));  // and moved by hand after the step
    EXPECT_EQ(Physics::OverlapPoint({0, -30}), lone->GetComponent<Collider>());
}

TEST_F(Queries, ABoxFindsWhatTheShapesThemselvesOverlapInTheBroadPhasesOrder) {
    // A field of boxes (some turned, some with a body that has stepped), circles and edges,
    // and boxes asked over it from fully around some shapes to grazing their edges: the
    // answer is every part whose shape Box2D finds overlapping the asked box, in the order the
    // broad phase gives them.
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 5; ++k) {
            Vec2 at{10 + 0.9f * i, 0.7f * k};
            std::string name = "s" + std::to_string(i) + "_" + std::to_string(k);
            switch ((i + k) % 3) {
                case 0: {
                    Object* o = Box(name, at, {0.3f + 0.05f * k, 0.4f}, i % 2 == 0);
                    o->SetRotation(15.0f * i);
                    break;
                }
                case 1:
                    Make(name, at)->AddComponent<CircleCollider>()->SetRadius(0.1f + 0.05f * i);
                    break;
                default:
                    Make(name, at)->AddComponent<EdgeCollider>()->SetPoints(
                        {{-0.3f, 0}, {0.3f, 0.2f}});
            }
        }
    rt.Frame(0.02f);
    rt.Frame(0.02f);
    auto expected = [&](Vec2 center, Vec2 size) {
        b2PolygonShape box;
        box.SetAsBox(size.x / 2, size.y / 2, ToB2(center), 0);
        box.m_radius = 0;
        b2AABB area;
        b2Transform identity;
        identity.SetIdentity();
        box.ComputeAABB(&area, identity, 0);
        struct Collector {
            const b2BroadPhase* bp;
            std::vector<b2FixtureProxy*> found;
            bool QueryCallback(int32 id) {
                found.push_back(static_cast<b2FixtureProxy*>(bp->GetUserData(id)));
                return true;
            }
        } collector{&world->Native().GetContactManager().m_broadPhase, {}};
        collector.bp->Query(&collector, area);
        std::vector<Collider*> out;
        for (b2FixtureProxy* p : collector.found) {
            Collider* c = ColliderOf(p->fixture);
            if (std::find(out.begin(), out.end(), c) != out.end()) continue;
            if (b2TestOverlap(&box, 0, p->fixture->GetShape(), p->childIndex, identity,
                              p->fixture->GetBody()->GetTransform()))
                out.push_back(c);
        }
        return out;
    };
    int compared = 0, inside = 0;
    for (float x = 9.5f; x < 17.5f; x += 0.37f)
        for (float y = -0.5f; y < 3.5f; y += 0.29f)
            for (Vec2 size : {Vec2{0.25f, 0.3f}, Vec2{1.1f, 0.9f}, Vec2{3.3f, 2.1f}}) {
                auto want = expected({x, y}, size);
                auto got = Physics::OverlapBoxAll({x, y}, size, 0);
                ASSERT_EQ(got, want) << "box at " << x << ", " << y << " sized " << size.x;
                ++compared;
                inside += static_cast<int>(want.size());
            }
    EXPECT_GT(compared, 0);
    EXPECT_GT(inside, 500) << "the field should have been met often";
}

TEST_F(Queries, ARayGivesExactlyWhatBox2DsOwnRayCastGivesThroughTheMask) {
    // Colliders the mask leaves out are passed over before their shapes are tested; the hit,
    // its point, normal and distance are the very floats of Box2D's own ray cast filtered
    // after the test.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(-5, 5), size(0.1f, 1.5f), turn(0, 90);
    for (int i = 0; i < 60; ++i) {
        Vec2 at{along(random), along(random)};
        std::string name = "f" + std::to_string(i);
        Object* o = nullptr;
        switch (i % 3) {
            case 0:
                o = Box(name, at, {size(random), size(random)}, i % 4 == 0);
                o->SetRotation(turn(random));
                break;
            case 1:
                o = Make(name, at);
                o->AddComponent<CircleCollider>()->SetRadius(size(random) / 2);
                break;
            default:
                o = Make(name, at);
                o->AddComponent<EdgeCollider>()->SetPoints(
                    {{-size(random), 0}, {size(random), 0.3f}});
        }
        o->SetLayer(8 + i % 4);
        if (i % 7 == 0) o->GetComponent<Collider>()->SetTrigger(true);
    }
    Step();
    struct Filtered : b2RayCastCallback {
        int mask;
        bool triggers;
        b2Fixture* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            Collider* c = ColliderOf(f);
            if (!((mask >> c->GetObject()->Layer()) & 1) || (!triggers && c->IsTrigger()))
                return -1;
            best = f;
            point = p;
            normal = n;
            fraction = fr;
            return fr;
        }
    };
    Physics::SetQueriesStartInColliders(false);
    int hits = 0, rays = 0;
    for (bool triggers : {true, false}) {
        Physics::SetQueriesHitTriggers(triggers);
        for (int mask : {Physics::kAllLayers, 1 << 8, (1 << 9) | (1 << 11), 1 << 10})
            for (int k = 0; k < 150; ++k, ++rays) {
                Vec2 from{along(random) * 1.5f, along(random) * 1.5f};
                Vec2 dir{along(random), along(random)};
                float length = size(random) * 6;
                Filtered want;
                want.mask = mask;
                want.triggers = triggers;
                world->Native().RayCast(&want, ToB2(from), ToB2(from + dir.Normalized() * length));
                RaycastHit got = Physics::Raycast(from, dir, length, mask);
                ASSERT_EQ(got.collider, want.best ? ColliderOf(want.best) : nullptr) << "ray " << k;
                if (!want.best) continue;
                ++hits;
                EXPECT_EQ(got.point, FromB2(want.point));
                EXPECT_EQ(got.normal, FromB2(want.normal));
                EXPECT_EQ(got.distance, want.fraction * length);
            }
    }
    EXPECT_GT(hits, rays / 4) << "the field should have been hit often";
}

}  // namespace
}  // namespace physics_test
