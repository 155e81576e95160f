// Colliders: which body they ride, sizes under scale, offsets, switching them and their shape
// at run time, and edges.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/base/Log.h"

namespace physics_test {
namespace {

// Starts each test without gravity, so that bodies stay where they are placed and the expected
// bounds can be exact. The tests that need a fall set gravity themselves before they step.
struct Colliders : PhysicsFixture {
    Colliders() : PhysicsFixture(NoGravity()) {}
};

// x and y are the lowest corner, not the centre: a unit box centred at (5, 0) is {4.5, -0.5, 1,
// 1}. The tolerance absorbs float rounding from scale and rotation.
void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-4f);
    EXPECT_NEAR(r.y, want.y, 1e-4f);
    EXPECT_NEAR(r.width, want.width, 1e-4f);
    EXPECT_NEAR(r.height, want.height, 1e-4f);
}

TEST_F(Colliders, AColliderRidesTheNearestBodyAboveItOrAStaticOneOfItsOwn) {
    Object* root = Make("root", {0, 0});
    Object* mid = Make("mid", {1, 0}, root);
    Object* leaf = Make("leaf", {1, 0}, mid);
    auto* rootBody = root->AddComponent<Rigidbody>();
    auto* leafBox = leaf->AddComponent<BoxCollider>();
    EXPECT_EQ(leafBox->AttachedRigidbody(), rootBody);
    EXPECT_EQ(leafBox->BodyObject(), root);
    // The leaf's box hangs on root's body, so no static body is made for it.
    EXPECT_EQ(world->BodyCount(), 1);

    auto* midBody = mid->AddComponent<Rigidbody>();  // a nearer body takes it over
    EXPECT_EQ(leafBox->AttachedRigidbody(), midBody);
    EXPECT_EQ(leafBox->BodyObject(), mid);
    midBody->SetEnabled(false);  // and gives it back
    EXPECT_EQ(leafBox->AttachedRigidbody(), rootBody);

    Object* loose = Make("loose", {5, 0});
    auto* looseBox = loose->AddComponent<BoxCollider>();
    EXPECT_EQ(looseBox->AttachedRigidbody(), nullptr);
    EXPECT_EQ(looseBox->BodyObject(), loose);
    // The switched-off body of mid is not counted.
    EXPECT_EQ(world->BodyCount(), 2);  // root's body and loose's own static one

    loose->SetParent(root);  // found at the next sync
    Step();
    EXPECT_EQ(looseBox->AttachedRigidbody(), rootBody);
    EXPECT_EQ(world->BodyCount(), 1);
    // With root at the origin, loose stands at (5, 0) whether the new parent keeps its local or
    // its world position, so this checks the change of body alone.
    ExpectRect(looseBox->Bounds(), {4.5f, -0.5f, 1, 1});
}

TEST_F(Colliders, AMovingColliderFindsItsBodyAnewAfterEachChangeOfTheTree) {
    // The body a moving collider rides is kept from one step to the next; each move to
    // another parent, and each body that joins or leaves above it, is a new answer.
    Object* left = Make("left", {0, 0});
    auto* leftBody = left->AddComponent<Rigidbody>();
    Object* right = Make("right", {10, 0});
    auto* rightBody = right->AddComponent<Rigidbody>();
    Object* arm = Make("arm", {1, 0}, left);
    auto* box = arm->AddComponent<BoxCollider>();
    Object* spare = Make("spare", {20, 0});
    auto* spareBox = spare->AddComponent<BoxCollider>();
    // Both objects move before the single step, so each collider has to be placed again and cannot
    // pass by standing still.
    auto moveAndStep = [&] {
        arm->Translate({0.1f, 0});
        spare->Translate({0.1f, 0});
        Step();
    };
    moveAndStep();
    EXPECT_EQ(box->AttachedRigidbody(), leftBody);
    arm->SetParent(right);
    moveAndStep();
    EXPECT_EQ(box->AttachedRigidbody(), rightBody);
    EXPECT_EQ(spareBox->AttachedRigidbody(), nullptr);
    spare->SetParent(left);
    moveAndStep();
    EXPECT_EQ(spareBox->AttachedRigidbody(), leftBody);
    // spare has no other body above it and falls back to a static one, while arm, now below right,
    // must not notice.
    leftBody->SetEnabled(false);
    moveAndStep();
    EXPECT_EQ(spareBox->AttachedRigidbody(), nullptr);
    EXPECT_EQ(box->AttachedRigidbody(), rightBody);
    leftBody->SetEnabled(true);
    moveAndStep();
    EXPECT_EQ(spareBox->AttachedRigidbody(), leftBody);
}

TEST_F(Colliders, SizesFollowTheWorldScaleAndTheOffsetTurnsWithTheObject) {
    Object* parent = Make("parent", {0, 0});
    parent->SetLocalScale({2, 1});
    Object* o = Make("o", {1, 1}, parent);
    o->SetLocalScale({1, 3});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({1, 2});
    box->SetOffset({0.5f, 0});
    // World position (2, 1), scale (2, 3): a 2 x 6 box centred 1 to the right.
    ExpectRect(box->Bounds(), {2, -2, 2, 6});

    // The world scale is now (-2, 3): the offset becomes 0.5 * -2 = -1 and the centre x = 1, so
    // the box spans 0 to 2. The width uses the scale's absolute value.
    o->SetLocalScale({-1, 3});  // mirrored: the offset flips, the size stays
    Step();
    ExpectRect(box->Bounds(), {0, -2, 2, 6});

    Object* turned = Make("turned", {0, 10});
    turned->SetRotation(90);
    auto* bar = turned->AddComponent<BoxCollider>();
    bar->SetSize({2, 0.5f});
    bar->SetOffset({1, 0});
    // A quarter turn swaps the sides to 0.5 x 2 and turns the offset (1, 0) into (0, 1). The
    // centre is then (0, 11) and the lower edge y = 10.
    ExpectRect(bar->Bounds(), {-0.25f, 10, 0.5f, 2});

    auto* circle = Make("ball", {0, -10})->AddComponent<CircleCollider>();
    circle->GetObject()->SetLocalScale({1, 3});
    Step();
    // The default radius 0.5 times 3 gives 1.5 around (0, -10).
    ExpectRect(circle->Bounds(), {-1.5f, -11.5f, 3, 3});  // the larger axis sets the radius
}

TEST_F(Colliders, ShapeChangesTakeEffectAtOnce) {
    // The magnet's own box reaches just 0.1 from its centre, so the trigger calls counted at the
    // coin come from the circle added next.
    Object* magnet = Box("magnet", {0, 0}, {0.2f, 0.2f}, true, BodyType::Kinematic);
    auto* range = magnet->AddComponent<CircleCollider>();
    range->SetTrigger(true);
    // With body false the type argument goes unused. The coin is a trigger too, so this also shows
    // that two triggers hear each other.
    Object* coin = Box("coin", {1.2f, 0}, {0.2f, 0.2f}, false, BodyType::Static, true);
    auto* atCoin = coin->AddComponent<Listener>();
    Step();
    // The default radius 0.5 ends well short of the coin, which begins at x = 1.1.
    EXPECT_FALSE(range->OverlapPoint({1.2f, 0}));
    EXPECT_EQ(atCoin->Count("TriggerEnter"), 0);

    range->SetRadius(1.5f);
    // The query sees the new radius before any step; the Enter call comes with the step after it.
    EXPECT_TRUE(range->OverlapPoint({1.2f, 0}));
    Step();
    EXPECT_EQ(atCoin->Count("TriggerEnter"), 1);

    range->SetEnabled(false);  // a disabled collider takes no part
    EXPECT_FALSE(range->InWorld());
    // The ray may still hit the magnet's box, so the test asks which collider was hit, not whether
    // one was. An enabled circle would be met first, at x = -1.5.
    EXPECT_FALSE(Physics::Raycast({-3, 0}, {1, 0}, 10, 1 << 0).collider == range);
    Step();
    EXPECT_EQ(atCoin->Count("TriggerExit"), 1);
    range->SetEnabled(true);
    Step();
    EXPECT_EQ(atCoin->Count("TriggerEnter"), 2);
}

TEST_F(Colliders, ASolidTurnedTriggerStopsHoldingWhatRestsOnIt) {
    rt.MutableSettings().gravity = {0, -10};
    Object* floor = Box("floor", {0, -0.5f}, {10, 1}, false);
    // The lower side starts at 0.1, just above the floor's top at 0, so the box lands within the
    // 30 steps.
    Object* box = Box("box", {0, 0.6f}, {1, 1});
    auto* atBox = box->AddComponent<Listener>();
    Step(30);
    ASSERT_EQ(atBox->Count("CollisionEnter"), 1);
    float resting = box->Position().y;

    floor->GetComponent<Collider>()->SetTrigger(true);
    Step(10);
    EXPECT_EQ(atBox->Count("CollisionExit"), 1);
    EXPECT_EQ(atBox->Count("TriggerEnter"), 1);
    // Fails if the old contact still holds the box or leaves it asleep in place.
    EXPECT_LT(box->Position().y, resting - 0.05f);
}

TEST_F(Colliders, AnEdgeIsSolidFromBothSidesAndHoldsNoPoint) {
    Object* ground = Make("ground", {0, 0});
    auto* edge = ground->AddComponent<EdgeCollider>();
    // Flat up to x = 0, then rising 1 over 5, so the ray down at x = 2.5 meets the line at y =
    // 0.5.
    edge->SetPoints({{-5, 0}, {0, 0}, {5, 1}});
    RaycastHit down = Physics::Raycast({2.5f, 5}, {0, -1}, 10);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down.point.y, 0.5f, 1e-4f);
    EXPECT_GT(down.normal.y, 0.9f);
    RaycastHit up = Physics::Raycast({-2, -5}, {0, 1}, 10);
    ASSERT_TRUE(up);
    EXPECT_NEAR(up.distance, 5, 1e-4f);
    // The normal faces the side the ray came from, here downwards.
    EXPECT_FLOAT_EQ(up.normal.y, -1);
    // The point lies exactly on the line, but an edge has no area to hold it.
    EXPECT_EQ(Physics::OverlapPoint({-2, 0}), nullptr);

    rt.MutableSettings().gravity = {0, -10};
    Object* ball = Make("ball", {-2, 1});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<CircleCollider>();
    Step(60);
    // A ball of the default radius 0.5 rests on the flat part; the tolerance leaves room for the
    // solver's small overlap.
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
}

TEST_F(Colliders, AShapeTooLargeForThePhysicsIsLeftOutWithAMessage) {
    // Cleared first so that an older message cannot satisfy the checks, and again at the end so
    // that these expected errors do not linger.
    Log::Clear();
    rt.MutableSettings().gravity = {0, -10};
    Object* huge = Box("huge", {0, 0}, {1e30f, 1});
    Object* ring = Make("ring", {0, 5});
    ring->AddComponent<Rigidbody>();
    // Still a finite float, but its double, the diameter, would overflow to infinity.
    ring->AddComponent<CircleCollider>()->SetRadius(3e38f);
    Step(5);
    EXPECT_TRUE(
        Log::Contains("a collider of \"huge\" is too large for the physics; its shape is left out",
                      LogLevel::Error));
    EXPECT_TRUE(
        Log::Contains("a collider of \"ring\" is too large for the physics; its shape is left out",
                      LogLevel::Error));
    // Bodies without a shape fall like points, and nothing turns into infinity.
    EXPECT_TRUE(std::isfinite(huge->Position().y));
    // Losing its shape must not cost the object its body: it still falls.
    EXPECT_LT(huge->Position().y, 0);
    EXPECT_TRUE(std::isfinite(ring->Position().y));
    // Both shapes would cover the origin if they had been kept.
    EXPECT_EQ(Physics::OverlapPoint({0, 0}), nullptr);
    Log::Clear();
}

}  // namespace
}  // namespace physics_test
