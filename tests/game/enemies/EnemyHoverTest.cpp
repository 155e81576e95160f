// The hovering shooter: shooting only while it is seen, at its interval, from its attack
// point, with the firing frame shown; and its timer held while it is off screen.
#include "game/enemies/EnemyTestSupport.h"

namespace enemytest {
namespace {

class EnemyHoverTest : public EnemyTest {
protected:
    /// A hover at (30, 3), out of the camera's view at the origin.
    void BuildHover(Json fields) {
        BuildScene({Enemy("EnemyHover", "Hover", {30, 3}, fields)});
        hover = Get<EnemyHover>("Hover");
        ASSERT_NE(hover, nullptr);
    }
    /// Moves the camera; the hover learns of it in the same frame's visibility pass.
    void LookAt(float x) { Find("Main Camera")->SetPosition(eng::Vec3(x, 0, -10)); }
    size_t Bullets() { return Roots("BulletEnemy").size(); }
    eng::Animator* Anim() const { return hover->GetObject()->GetComponent<eng::Animator>(); }

    EnemyHover* hover = nullptr;
};

TEST_F(EnemyHoverTest, WakesWhenSeenAndFiresAtItsIntervalFromItsAttackPoint) {
    BuildHover({{"timeAttack", 0.51}});
    Step(60);
    EXPECT_FALSE(hover->IsActionAttack());
    EXPECT_EQ(hover->TimeCurrent(), 0);
    EXPECT_EQ(Bullets(), 0u);

    LookAt(30);
    Step();
    EXPECT_TRUE(hover->IsActionAttack());
    EXPECT_EQ(hover->TimeCurrent(), 0);  // this frame's step ran before it was seen
    Step(25);
    EXPECT_EQ(Bullets(), 0u);
    EXPECT_TRUE(Anim()->IsInState("Idle"));
    Step();  // 0.52 seconds exceed the interval
    ASSERT_EQ(Bullets(), 1u);
    EXPECT_EQ(hover->TimeCurrent(), 0);
    eng::Object* bullet = Roots("BulletEnemy")[0];
    const eng::Vec3 point = hover->GetObject()->Find("PointAttack")->Position();
    EXPECT_NEAR(bullet->Position().y, point.y, 1e-4);
    EXPECT_LE(bullet->Position().x, point.x + 1e-4);
    EXPECT_GE(bullet->Position().x, point.x - 0.11f);  // at most one step of its flight
    EXPECT_EQ(bullet->Rotation(), 0);
    EXPECT_EQ(bullet->Parent(), nullptr);
    // The firing frame shows, then the hover idles again.
    EXPECT_TRUE(Anim()->IsInState("Attack"));
    Step(15);
    EXPECT_TRUE(Anim()->IsInState("Idle"));
    // The bullet flies by its own direction: to the left.
    const float x = bullet->Position().x;
    Step();
    EXPECT_NEAR(bullet->Position().x, x - 0.1f, 1e-4);

    Step(10);  // 26 steps after the first shot
    EXPECT_EQ(Bullets(), 2u);
}

TEST_F(EnemyHoverTest, LeavingTheScreenHalfwayHoldsTheTimerForTheRestOfTheInterval) {
    BuildHover({{"timeAttack", 0.51}});
    LookAt(30);
    Step(16);  // seen after the first: 15 counted steps
    EXPECT_NEAR(hover->TimeCurrent(), 0.3f, 1e-4);
    LookAt(0);
    Step();  // its step still counts; the pass after it finds the hover unseen
    EXPECT_FALSE(hover->IsActionAttack());
    const float held = hover->TimeCurrent();
    EXPECT_NEAR(held, 0.32f, 1e-4);
    Step(100);
    EXPECT_EQ(hover->TimeCurrent(), held);
    EXPECT_EQ(Bullets(), 0u);

    LookAt(30);
    Step();
    EXPECT_TRUE(hover->IsActionAttack());
    EXPECT_EQ(hover->TimeCurrent(), held);
    Step(9);  // 0.50 seconds counted in all
    EXPECT_EQ(Bullets(), 0u);
    Step();
    EXPECT_EQ(Bullets(), 1u);
}

TEST_F(EnemyHoverTest, AHoverThatDoesNotAttackNeverShoots) {
    BuildHover({{"isAttack", false}, {"timeAttack", 0.1}});
    LookAt(30);
    Step(100);
    EXPECT_TRUE(hover->IsActionAttack());
    EXPECT_EQ(hover->TimeCurrent(), 0);
    EXPECT_EQ(Bullets(), 0u);
}

TEST_F(EnemyHoverTest, ADeadHoverShootsNoMore) {
    BuildHover({{"timeAttack", 0.1}});
    LookAt(30);
    Step(2);
    hover->UndergoBulletPlayerAttack(100);
    Step(50);
    EXPECT_EQ(Bullets(), 0u);
}

TEST_F(EnemyHoverTest, WithoutAnAttackPointItShootsFromWhereItIs) {
    BuildHover({{"timeAttack", 0.05}, {"tfPointAttack", nullptr}});
    LookAt(30);
    Step(4);
    ASSERT_EQ(Bullets(), 1u);
    EXPECT_NEAR(Roots("BulletEnemy")[0]->Position().y, 3, 1e-4);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace enemytest
