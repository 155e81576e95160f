// Scene data reaches bodies and colliders through the type table; kinds are read by name.
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Register.h"

namespace physics_test {
namespace {

// Feeds scene JSON through the loader and checks what arrives on live components and in the
// physics world. The constructor body registers the physics types after the members exist and
// before a test can build a scene. Build returns the loader's success and leaves its message in
// error; malformed JSON throws from parse instead.
struct SceneData : PhysicsFixture {
    AssetStore assets{RUNNER_FIXTURES};
    SceneLoader loader{rt, assets};
    SceneData() { RegisterPhysics(TypeRegistry::Get(), assets); }

    bool Build(const char* text, std::string& error) {
        return loader.BuildScene(nlohmann::json::parse(text), "test.json", error);
    }
};

TEST_F(SceneData, FieldsFillBodiesAndCollidersBeforeTheyJoinTheWorld) {
    std::string error;
    ASSERT_TRUE(Build(R"({"objects": [{
        "name": "platform", "position": [1, 2],
        "components": [
            {"type": "Rigidbody", "bodyType": "Kinematic", "gravityScale": -2, "mass": 3,
             "fixedRotation": true, "linearDrag": 0.5, "angularDrag": 1, "simulated": true,
             "useAutoMass": false},
            {"type": "BoxCollider", "size": [2, 1], "offset": [0, 1], "isTrigger": true,
             "friction": 0.1, "bounciness": 0.5, "density": 2},
            {"type": "CircleCollider", "radius": 0.25},
            {"type": "EdgeCollider", "points": [[0, 0], [1, 0], [2, 1]]}
        ]}]})",
                      error))
        << error;
    Object* o = rt.FindObject("platform");
    ASSERT_NE(o, nullptr);
    auto* rb = o->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->Type(), BodyType::Kinematic);
    EXPECT_EQ(rb->GravityScale(), -2);
    EXPECT_EQ(rb->Mass(), 3);
    EXPECT_TRUE(rb->FixedRotation());
    EXPECT_EQ(rb->LinearDrag(), 0.5f);
    EXPECT_EQ(rb->AngularDrag(), 1);
    EXPECT_TRUE(rb->InWorld());
    auto* box = o->GetComponent<BoxCollider>();
    EXPECT_EQ(box->Size(), Vec2(2, 1));
    EXPECT_TRUE(box->IsTrigger());
    // JSON numbers are parsed as doubles, so 0.1 matches only once narrowed to float.
    EXPECT_EQ(box->Friction(), 0.1f);
    EXPECT_EQ(box->Bounciness(), 0.5f);
    EXPECT_EQ(box->Density(), 2);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    // The object stands at (1, 2) and the offset lifts the box centre to (1, 3), so it spans x 0
    // to 2 and y 2.5 to 3.5. With the offset lost its top would be 2.5 and the point would miss.
    EXPECT_EQ(Physics::OverlapPoint({1.9f, 3.4f}), box);
    EXPECT_EQ(o->GetComponent<CircleCollider>()->Radius(), 0.25f);
    EXPECT_EQ(o->GetComponent<EdgeCollider>()->Points().size(), 3u);
    // Three colliders on one object share its single body.
    EXPECT_EQ(world->ColliderCount(), 3);
    EXPECT_EQ(world->BodyCount(), 1);
}

TEST_F(SceneData, AnUnknownKindIsAnErrorNamingTheField) {
    std::string error;
    EXPECT_FALSE(Build(R"({"objects": [{"name": "x", "components": [
        {"type": "Rigidbody", "bodyType": "Floating"}]}]})",
                       error));
    EXPECT_NE(error.find("bodyType"), std::string::npos) << error;
    // The message must also list the accepted names, so a scene author can correct the value.
    EXPECT_NE(error.find("Dynamic, Kinematic, Static"), std::string::npos) << error;
    // A failed build leaves no body behind in the world.
    EXPECT_EQ(world->BodyCount(), 0);
}

}  // namespace
}  // namespace physics_test
