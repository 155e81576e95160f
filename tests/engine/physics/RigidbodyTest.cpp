// Bodies: velocity, forces, gravity scale, drag, mass, kinds changed at run time, following the
// transform both ways, and joining and leaving the world with their objects.
#include "PhysicsFixture.h"
#include "engine/base/Log.h"

namespace physics_test {
namespace {

// Steps a physics world and compares bodies with values worked out by hand. Without gravity here,
// a velocity changes only by what a test does to it; the falling fixture below turns gravity on.
// The expected numbers follow one order: a step updates the velocity first, then moves the body by
// the new velocity. Setters act on the body at once, while motion reaches the object's transform
// only through a step.
struct Drift : PhysicsFixture {
    Drift() : PhysicsFixture(NoGravity()) {}
};

// Adds a force in its FixedUpdate, as game code does before the world steps.
struct Pusher : Behaviour {
    // Must be set before the first step, since FixedUpdate dereferences it while pushes remain.
    Rigidbody* body = nullptr;
    Vec2 force;
    int times = 1;
    void FixedUpdate() override {
        // The count is tested before it drops: with 1, the first call pushes and the second sees 0
        // and does nothing.
        if (times-- > 0) body->AddForce(force);
    }
};

constexpr float h = 0.02f;  // the project's physics step

TEST_F(Drift, AVelocityMovesTheBodyByVelocityTimesStepEachStep) {
    Object* o = Box("mover", {1, 2}, {1, 1});
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetVelocity({3, -1.5f});
    // The expected position is summed step by step in float, so its rounding stays close to the
    // body's: x goes 1, 1.06, 1.12.
    float x = 1, y = 2;
    for (int i = 0; i < 5; ++i) {
        Step();
        x += h * 3;
        y += h * -1.5f;
        EXPECT_FLOAT_EQ(o->Position().x, x) << "step " << i;
        EXPECT_FLOAT_EQ(o->Position().y, y) << "step " << i;
        EXPECT_EQ(rb->Velocity(), Vec2(3, -1.5f));
    }
}

TEST_F(Drift, AForceActsInTheComingStepOnlyAndAnImpulseAtOnce) {
    Object* o = Box("pushed", {0, 0}, {1, 1});
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetMass(2);
    auto* pusher = o->AddComponent<Pusher>();
    pusher->body = rb;
    pusher->force = {10, 0};

    Step();  // v = h * F / m, then x = h * v
    EXPECT_FLOAT_EQ(rb->Velocity().x, h * 10 / 2);
    EXPECT_FLOAT_EQ(o->Position().x, h * (h * 10 / 2));
    Step();  // the force is spent: the velocity stays
    EXPECT_FLOAT_EQ(rb->Velocity().x, h * 10 / 2);
    EXPECT_FLOAT_EQ(o->Position().x, 2 * h * (h * 10 / 2));

    // No step follows: the impulse adds 4 / 2 = 2 to the 0.1 left by the force, giving 2.1 at
    // once.
    rb->AddForce({4, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb->Velocity().x, h * 10 / 2 + 4.0f / 2);
}

struct Falling : PhysicsFixture {
    // Static because it runs to build the base class's argument, before the Falling object itself
    // exists.
    static ProjectSettings Settings() {
        ProjectSettings s;
        s.gravity = {0, -10};
        return s;
    }
    Falling() : PhysicsFixture(Settings()) {}
};

TEST_F(Falling, GravityScaleMultipliesGravityFromTheComingStep) {
    for (float scale : {1.0f, 2.0f, -2.0f, 0.0f}) {
        Object* o = Box("faller", {0, 0}, {1, 1});
        auto* rb = o->GetComponent<Rigidbody>();
        rb->SetGravityScale(scale);
        Step();
        // For scale -2 the speed after one step is 0.02 * 20 = 0.4 upwards, and the height 0.02 *
        // 0.4 = 0.008.
        EXPECT_FLOAT_EQ(rb->Velocity().y, h * (scale * -10.0f)) << "scale " << scale;
        EXPECT_FLOAT_EQ(o->Position().y, h * rb->Velocity().y) << "scale " << scale;
        // Removed at once so that the next faller, made at the same spot, does not meet this one.
        rt.RemoveImmediate(o);
    }
}

TEST_F(Falling, ReversedGravityWakesARestingBodyAndLiftsIt) {
    // The floor's top is at -0.5 and the hero's underside starts at -0.49, so it drops only 0.01
    // before resting.
    Box("floor", {0, -1}, {10, 1}, false);
    Object* hero = Box("hero", {0, 0.01f}, {1, 1});
    auto* rb = hero->GetComponent<Rigidbody>();
    Step(150);  // long enough to come to rest and fall asleep
    // The body must really be asleep, or the test would not show that changing the scale wakes it.
    ASSERT_FALSE(rb->IsAwake());
    float resting = hero->Position().y;
    rb->SetGravityScale(-2);
    Step(10);
    // Ten steps at 20 units per second squared lift it by about 0.02 * 0.02 * 20 * 55 = 0.44, well
    // clear of the margin.
    EXPECT_GT(hero->Position().y, resting + 0.1f);
    EXPECT_GT(rb->Velocity().y, 0);
}

TEST_F(Drift, DragSlowsByOneOverOnePlusStepTimesDrag) {
    Object* o = Box("slowed", {0, 0}, {1, 1});
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetLinearDrag(2);
    rb->SetVelocity({5, 0});
    Step();
    // 5 / 1.04 is about 4.81. Dividing, rather than subtracting a share, keeps a large drag from
    // reversing the motion.
    EXPECT_FLOAT_EQ(rb->Velocity().x, 5.0f * (1.0f / (1.0f + h * 2)));
}

TEST_F(Drift, MassIsTheFieldUnlessAutomaticFromAreaTimesDensity) {
    Object* o = Box("heavy", {0, 0}, {2, 1});
    auto* rb = o->GetComponent<Rigidbody>();
    o->GetComponent<BoxCollider>()->SetDensity(3);
    // The density is already 3, yet the mass stays at the field's 1 until automatic mass is turned
    // on; then it is 2 * 1 * 3 = 6.
    EXPECT_FLOAT_EQ(rb->Mass(), 1);
    rb->SetUseAutoMass(true);
    EXPECT_FLOAT_EQ(rb->Mass(), 6);
    rb->AddForce({6, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb->Velocity().x, 1);
    rb->SetUseAutoMass(false);
    rb->SetMass(4);
    // Clears the 1 left by the first impulse, so the second gives 6 / 4 = 1.5 and not 2.5.
    rb->SetVelocity({});
    rb->AddForce({6, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb->Velocity().x, 1.5f);
}

TEST_F(Drift, FixedRotationKeepsTheBodyUpright) {
    Object* free = Box("free", {0, 0}, {1, 1});
    Object* fixed = Box("fixed", {5, 0}, {1, 1});
    fixed->GetComponent<Rigidbody>()->SetFixedRotation(true);
    // Both get the same impulse, and stand 5 apart so that neither disturbs the other's rotation.
    for (Object* o : {free, fixed}) o->GetComponent<Rigidbody>()->AddTorque(3, ForceMode::Impulse);
    Step(5);
    EXPECT_GT(free->Rotation(), 1);
    EXPECT_EQ(fixed->Rotation(), 0);
}

TEST_F(Falling, TheKindChangesAtRunTime) {
    Object* floor = Box("floor", {0, -1}, {10, 1}, false);
    Object* o = Box("hero", {0, 3}, {1, 1});
    auto* rb = o->GetComponent<Rigidbody>();
    auto* heard = o->AddComponent<Listener>();
    Step(5);
    // The body must be falling already, or the zero velocity checked after the switch to Static
    // would prove nothing.
    ASSERT_LT(rb->Velocity().y, 0);

    rb->SetType(BodyType::Static);  // parked: no velocity, no falling
    EXPECT_EQ(rb->Velocity(), Vec2());
    float parked = o->Position().y;
    Step(5);
    EXPECT_EQ(o->Position().y, parked);
    // Height 0.01 leaves a gap of 0.01 above the floor's top at -0.5, ready for the kinematic and
    // dynamic parts below.
    o->SetPosition(Vec2(2, 0.01f));  // a static body still follows its object
    Step();
    EXPECT_EQ(rb->Position(), Vec2(2, 0.01f));

    rb->SetType(BodyType::Kinematic);  // moves by its velocity only
    rb->SetVelocity({1, 0});
    Step();
    EXPECT_FLOAT_EQ(o->Position().x, 2 + h);
    EXPECT_FLOAT_EQ(o->Position().y, 0.01f);
    EXPECT_EQ(heard->Count("CollisionEnter"), 0);  // a kinematic body rests on nothing

    rb->SetType(BodyType::Dynamic);  // falls onto the floor and touches it
    Step(30);
    EXPECT_EQ(heard->Count("CollisionEnter"), 1);
    EXPECT_NEAR(o->Position().y, 0.0f, 0.05f);

    rb->SetType(BodyType::Static);  // two static bodies never touch
    Step();
    // The pair ended by the change of kind still reports its exit, delivered in the next step.
    EXPECT_EQ(heard->Count("CollisionExit"), 1);
    EXPECT_EQ(heard->calls.back(), "CollisionExit:floor");
    (void)floor;
}

TEST_F(Drift, ABodyFollowsItsObjectAndWritesItsMotionBack) {
    Object* o = Box("mover", {0, 0}, {1, 1});
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetVelocity({1, 0});
    // Without angular drag the spin stays at 90 degrees per second, so one step turns the object
    // by 1.8 degrees.
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(90);
    Step();
    EXPECT_FLOAT_EQ(o->Position().x, h);
    EXPECT_NEAR(o->Rotation(), 90 * h, 1e-4f);

    o->SetPosition(Vec2(10, 5));  // moved by code: the body goes there before the step
    o->SetRotation(0);
    Step();
    // The step starts from the place set by code and adds its own motion: 10 + 0.02. The velocity
    // survives the jump.
    EXPECT_FLOAT_EQ(rb->Position().x, 10 + h);
    EXPECT_FLOAT_EQ(o->Position().y, 5);
    EXPECT_NEAR(o->Rotation(), 90 * h, 1e-4f);

    // World space matters, as the object is turned by 1.8 degrees and a local move would slant.
    // From 10.02 it goes to 11.02, and the step adds 0.02.
    o->Translate({1, 0}, Space::World);
    Step();
    EXPECT_FLOAT_EQ(o->Position().x, 11 + 2 * h);
    EXPECT_EQ(o->Position().z, 0);
}

TEST_F(Drift, ABodyUnderAMovingParentFollowsIt) {
    Object* parent = Make("platform", {0, 0});
    Object* child = Make("rider", {1, 0}, parent);
    child->AddComponent<Rigidbody>()->SetType(BodyType::Kinematic);
    child->AddComponent<BoxCollider>();
    // Only the parent moves; the child's local (1, 0) then means (4, 2) in the world, and both
    // body and collider must be there.
    parent->Translate({3, 2});
    Step();
    EXPECT_EQ(child->GetComponent<Rigidbody>()->Position(), Vec2(4, 2));
    EXPECT_EQ(Physics::OverlapPoint({4, 2}), child->GetComponent<Collider>());
}

TEST_F(Drift, MovePositionLandsAKinematicBodyExactlyAndLeavesItsVelocity) {
    Object* o = Box("platform", {0, 0}, {2, 0.5f}, true, BodyType::Kinematic);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->MovePosition({0.37f, -0.11f});
    rb->MoveRotation(30);
    EXPECT_EQ(o->Position().xy(), Vec2());  // nothing moves before the step
    Step();
    EXPECT_EQ(o->Position().xy(), Vec2(0.37f, -0.11f));
    EXPECT_FLOAT_EQ(o->Rotation(), 30);
    EXPECT_EQ(rb->Velocity(), Vec2());
    // A second step shows that the move was a single request: the body does not drift on past its
    // target.
    Step();
    EXPECT_EQ(o->Position().xy(), Vec2(0.37f, -0.11f));
}

TEST_F(Drift, ABodyOutOfSimulationNeitherMovesNorMeetsNorIsFound) {
    Object* o = Box("ghost", {0, 0}, {1, 1});
    auto* rb = o->GetComponent<Rigidbody>();
    Object* zone = Box("zone", {0, 0}, {3, 3}, false, BodyType::Static, true);
    auto* heard = zone->AddComponent<Listener>();
    rb->SetVelocity({1, 0});
    Step();
    EXPECT_EQ(heard->Count("TriggerEnter"), 1);

    rb->SetSimulated(false);
    float x = o->Position().x;
    Step(3);
    EXPECT_EQ(o->Position().x, x);
    // The bodies still overlap in space, but leaving the simulation ends the pair and reports an
    // exit.
    EXPECT_EQ(heard->Count("TriggerExit"), 1);
    EXPECT_EQ(Physics::OverlapPointAll({x, 0}).size(), 1u);  // the zone only

    rb->SetSimulated(true);
    Step();
    // The velocity was kept while out of simulation, so motion resumes without setting it again,
    // and the overlap counts as a new entry.
    EXPECT_FLOAT_EQ(o->Position().x, x + h);
    EXPECT_EQ(heard->Count("TriggerEnter"), 2);
}

TEST_F(Drift, BodiesLeaveWithTheirObjectsAndComeBackAsTheyWere) {
    Object* keeper = Box("keeper", {-5, 0}, {1, 1});
    rt.KeepAcrossScenes(keeper);
    Object* o = Box("mover", {0, 0}, {1, 1});
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetVelocity({2, 0});
    EXPECT_EQ(world->BodyCount(), 2);

    o->SetActive(false);
    EXPECT_EQ(world->BodyCount(), 1);
    EXPECT_FALSE(rb->InWorld());
    EXPECT_EQ(Physics::OverlapPoint({0, 0}), nullptr);
    o->SetActive(true);
    EXPECT_EQ(world->BodyCount(), 2);
    // The velocity set before deactivation is kept by the component and given back on return.
    EXPECT_EQ(rb->Velocity(), Vec2(2, 0));
    EXPECT_EQ(Physics::OverlapPoint({0, 0}), o->GetComponent<Collider>());

    rb->SetEnabled(false);  // the collider stays, on a static body of its own
    EXPECT_EQ(world->BodyCount(), 2);
    EXPECT_EQ(o->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    rb->SetEnabled(true);
    EXPECT_EQ(o->GetComponent<Collider>()->AttachedRigidbody(), rb);

    rt.Remove(o);
    Step();
    // Counted after a step, unlike the deactivation above, whose effect is checked at once.
    EXPECT_EQ(world->BodyCount(), 1);
    EXPECT_EQ(world->ColliderCount(), 1);

    Box("other", {3, 0}, {1, 1}, false);
    rt.NewScene("next");
    EXPECT_EQ(world->BodyCount(), 1);  // only what was kept
    EXPECT_EQ(world->ColliderCount(), 1);
    EXPECT_EQ(world->ContactCount() + world->TriggerPairCount(), 0);
    Step();
    // The kept body still steps in the new scene, and with no gravity or velocity it stays where
    // it was.
    EXPECT_FLOAT_EQ(keeper->Position().x, -5);
}

// Uses a bare Runtime rather than the fixture, because the components must be enabled before a
// world is installed.
TEST(PhysicsWorldInstall, AWorldInstalledLaterTakesInWhatIsAlreadyEnabled) {
    Runtime rt;
    // Empties the log first, so the warning found below comes from this test's components.
    Log::Clear();
    Object* early = rt.CreateObject("early");
    auto* rb = early->AddComponent<Rigidbody>();
    auto* box = early->AddComponent<BoxCollider>();
    EXPECT_TRUE(Log::Contains("no PhysicsWorld installed: bodies and colliders take no part",
                              LogLevel::Warning));
    EXPECT_FALSE(rb->InWorld());

    auto* world = rt.AddSystem(std::make_unique<PhysicsWorld>(rt));
    EXPECT_EQ(world->BodyCount(), 1);
    EXPECT_TRUE(rb->InWorld());
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    rt.Frame(0.02f);
    // Falling shows that the adopted body is really simulated, not merely counted.
    EXPECT_LT(early->Position().y, 0);
}

}  // namespace
}  // namespace physics_test
