// Frames on screens of any rate: what physics steps move is drawn between its last two states.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/SpriteRenderer.h"

namespace {
using namespace eng;
using namespace rendertest;

// Follows a target in physics steps, like a level's camera follows its hero.
struct StepMover : Behaviour {
    float speed = 5;  // units per second
    void FixedUpdate() override { GetObject()->Translate({speed * Time::fixedDeltaTime, 0}); }
};

class InterpolationTest : public DrawFixture {
protected:
    InterpolationTest() { mover = camera->GetObject()->AddComponent<StepMover>(); }
    /// The camera's drawn x after each of n frames at hz.
    std::vector<float> Trace(float hz, int n) {
        std::vector<float> xs;
        for (int i = 0; i < n; ++i) {
            rt.Frame(1.0f / hz);
            xs.push_back(render->DrawnCameraPosition().x);
        }
        return xs;
    }
    StepMover* mover;
};

TEST_F(InterpolationTest, TheDrawnCameraMovesEvenlyEveryFrameAtAnyRate) {
    for (float hz : {60.0f, 90.0f, 120.0f, 144.0f}) {
        SCOPED_TRACE(hz);
        camera->GetObject()->SetPosition(Vec3{0, 0, -10});
        Trace(hz, 10);  // settled into the steps' rhythm
        std::vector<float> xs = Trace(hz, 2 * int(hz));
        const float expected = mover->speed / hz;
        for (size_t i = 1; i < xs.size(); ++i)
            ASSERT_NEAR(xs[i] - xs[i - 1], expected, expected * 0.01f) << "frame " << i;
        // The game still sees the stepped position: drawing never moves the object.
        float stepped = camera->GetObject()->Position().x;
        EXPECT_LE(xs.back(), stepped + 1e-4f);
        EXPECT_GT(xs.back(), stepped - mover->speed * Time::fixedDeltaTime - 1e-4f);
    }
}

TEST_F(InterpolationTest, PlacementsAndTeleportsAreDrawnWhereTheyLand) {
    Trace(60, 5);
    // Placed by code between steps (a revival, a level start): no smear from the old spot.
    camera->GetObject()->SetPosition(Vec3{40, 0, -10});
    EXPECT_FLOAT_EQ(render->DrawnCameraPosition().x, 40);
    // A jump made inside a physics step, farther than anything moves in one step.
    mover->speed = 1000;
    rt.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(render->DrawnCameraPosition().x, camera->GetObject()->Position().x);
    // An object made inside a step starts where it is put, not at the origin.
    struct Spawner : Behaviour {
        Object* made = nullptr;
        void FixedUpdate() override {
            if (made) return;
            made = Runtime::Get().CreateObject("spawned");
            made->SetPosition(Vec3{0.5f, 0, 0});
        }
    };
    mover->speed = 5;
    auto* spawner = rt.CreateObject("spawner")->AddComponent<Spawner>();
    rt.Frame(1.0f / 60);
    rt.Frame(1.0f / 60);
    ASSERT_NE(spawner->made, nullptr);
    EXPECT_FLOAT_EQ(DrawnWorldPosition(*spawner->made, 0.25f).x, 0.5f);
}

TEST_F(InterpolationTest, SpritesMovedInStepsAreDrawnBetweenStatesWithTheirChildren) {
    files.Solid("red.png", 10, 10, kRed);
    mover->speed = 0;  // a still camera
    Object* body = rt.CreateObject("body");
    body->SetPosition(Vec3{-6, 0, 0});
    auto* moving = body->AddComponent<StepMover>();
    moving->speed = 50;  // one unit a step
    Object* child = rt.CreateObject("child", body);
    child->SetLocalPosition({0, 2, 0});
    child->AddComponent<SpriteRenderer>()->SetSprite(LoadSprite("red.png"));
    rt.Frame(0.02f);  // one step: from -6 to -5
    rt.Frame(0.01f);  // half a step on: drawn at -5.5
    ASSERT_FLOAT_EQ(body->Position().x, -5);
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), -5.5f - 0.45f, 2), kRed));
    EXPECT_TRUE(Near(World(shot.get(), -5.5f + 0.45f, 2), kRed));
    EXPECT_TRUE(Near(World(shot.get(), -5.5f + 0.6f, 2), kBlack));
    EXPECT_TRUE(Near(World(shot.get(), -5.5f - 0.6f, 2), kBlack));
}

}  // namespace
