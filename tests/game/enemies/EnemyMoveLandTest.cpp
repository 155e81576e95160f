// The walker's patrol between its two check points, on the floor and along a ceiling.
#include <cmath>

#include "game/enemies/EnemyTestSupport.h"

namespace enemytest {
namespace {

class EnemyMoveLandTest : public EnemyTest {
protected:
    /// A walker standing on the floor at x, patrolling between the markers at left and right.
    void BuildPatrol(float x, float left, float right, Json fields) {
        fields["tfCheckPointLeft"] = "Left";
        fields["tfCheckPointRight"] = "Right";
        BuildScene({Marker("Left", {left, 7}), Marker("Right", {right, -3}),
                    Enemy("EnemyMoveLand", "Walker", {x, 0.4f}, fields)});
        walker = Get<EnemyMoveLand>("Walker");
        ASSERT_NE(walker, nullptr);
    }
    float X() const { return walker->GetObject()->Position().x; }
    float ScaleX() const { return walker->GetObject()->LocalScale().x; }

    EnemyMoveLand* walker = nullptr;
};

TEST_F(EnemyMoveLandTest, TurnsAtTheRightPointWithScaleOneAndAtTheLeftWithMinusOne) {
    BuildPatrol(5, 3, 7, {{"isMoveRight", true}, {"speedMoveLand", 2}});
    EXPECT_TRUE(walker->IsLife());
    EXPECT_NEAR(X(), 5.04f, 1e-4);  // the creation frame's step has moved it once
    // 0.04 a step towards x = 7 (the marker's height plays no part), facing as placed.
    int steps = 0;
    for (; steps < 100 && walker->IsMoveRight(); ++steps) {
        const float before = X();
        Step();
        ASSERT_EQ(ScaleX(), 1);
        if (walker->IsMoveRight()) {
            ASSERT_NEAR(X() - before, 0.04f, 1e-4) << "step " << steps;
        }
    }
    EXPECT_NEAR(steps, 49, 1);  // 1.96 units; float steps may need one more to land
    EXPECT_NEAR(X(), 7, 1e-4);  // landed on the point, not past it
    EXPECT_EQ(ScaleX(), 1);     // faces left, as the art does
    EXPECT_EQ(walker->GetObject()->LocalScale().y, 1);

    Step();
    EXPECT_NEAR(X(), 6.96f, 1e-4);
    EXPECT_FALSE(walker->IsMoveRight());
    for (steps = 0; steps < 200 && !walker->IsMoveRight(); ++steps) {
        ASSERT_EQ(ScaleX(), 1);
        Step();
    }
    EXPECT_NEAR(steps, 100, 1);
    EXPECT_NEAR(X(), 3, 1e-4);
    EXPECT_EQ(ScaleX(), -1);  // turned to walk right
    Step();
    EXPECT_NEAR(X(), 3.04f, 1e-4);
    EXPECT_EQ(ScaleX(), -1);
}

TEST_F(EnemyMoveLandTest, ByDefaultWalksLeftAtTwoUnitsASecondUnderNormalGravity) {
    BuildPatrol(5, 3, 7, Json::object());
    EXPECT_FALSE(walker->IsMoveRight());
    EXPECT_EQ(walker->GetObject()->GetComponent<eng::Rigidbody>()->GravityScale(), 1);
    const float before = X();
    Step(10);
    EXPECT_NEAR(X(), before - 0.4f, 1e-4);
    // The vertical is left to the body: it rests on the floor.
    EXPECT_NEAR(walker->GetObject()->Position().y, 0.4f, 0.03f);
}

TEST_F(EnemyMoveLandTest, WithGravityReversedItFallsOntoTheCeilingAndPatrolsThere) {
    BuildScene({Marker("Left", {2, 0}), Marker("Right", {8, 0}),
                Block("Ceiling", {5, 5.5f}, {40, 1}),
                Enemy("EnemyMoveLand", "Walker", {5, 2},
                      {{"isBoolMoveBelow", false},
                       {"tfCheckPointLeft", "Left"},
                       {"tfCheckPointRight", "Right"},
                       {"isMoveRight", true}})});
    walker = Get<EnemyMoveLand>("Walker");
    EXPECT_EQ(walker->GetObject()->GetComponent<eng::Rigidbody>()->GravityScale(), -1);
    Step(50);  // a fall of 2.6 units takes about 0.73 seconds
    ASSERT_TRUE(walker->IsMoveRight());
    // Resting under the ceiling (its lower face at 5), the box of 0.8 hanging below it.
    EXPECT_NEAR(walker->GetObject()->Position().y, 4.6f, 0.03f);
    for (int i = 0; i < 400 && walker->IsMoveRight(); ++i) Step();
    EXPECT_NEAR(X(), 8, 1e-4);
    EXPECT_EQ(ScaleX(), 1);
    for (int i = 0; i < 400 && !walker->IsMoveRight(); ++i) Step();
    EXPECT_NEAR(X(), 2, 1e-4);
    EXPECT_EQ(ScaleX(), -1);
    EXPECT_NEAR(walker->GetObject()->Position().y, 4.6f, 0.03f);
}

TEST_F(EnemyMoveLandTest, WithoutItsCheckPointsItStandsStill) {
    BuildScene({Enemy("EnemyMoveLand", "Walker", {5, 0.4f})});
    walker = Get<EnemyMoveLand>("Walker");
    Step(20);
    EXPECT_EQ(X(), 5.0f);
    EXPECT_TRUE(walker->GetObject()->ActiveSelf());
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(EnemyMoveLandTest, ADeadWalkerPatrolsNoMore) {
    BuildPatrol(5, 3, 7, Json::object());
    walker->UndergoBulletPlayerAttack(10);
    const float at = X();
    Step(20);
    EXPECT_EQ(X(), at);
}

}  // namespace
}  // namespace enemytest
