// The breaking wall and its pieces: intact, burst (collider off, pieces thrown), bare.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AttackableTrapTestSupport.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"

namespace traptest {
namespace {

constexpr const char* kWall = "templates/traps/TrapWallBroken.json";

class TrapWallBrokenTest : public QuarterStepTrapTest {
protected:
    // Takes the collider on the component's own object, so asking for the wall's never means one
    // of its pieces'.
    static eng::Collider* OwnCollider(eng::Component* c) {
        return c->GetObject()->GetComponent<eng::Collider>();
    }
    // Intact means that the wall's own collider is on while each piece has its collider off, a
    // kinematic body and no countdown running. Both sides matter: an enabled piece could be hit
    // separately, and a dynamic one would fall out of the wall.
    static bool Intact(TrapWallBroken* wall) {
        if (!OwnCollider(wall)->Enabled()) return false;
        for (auto& piece : wall->ListObjectBroken())
            if (piece->IsActionHideObject() || OwnCollider(piece.Get())->Enabled() ||
                Body(piece.Get())->Type() != eng::BodyType::Kinematic)
                return false;
        return true;
    }
};

TEST_F(TrapWallBrokenTest, TheShippedWallStandsIntactWithItsPiecesHeldStill) {
    BuildHeroes(1);
    auto* wall = PlaceTrap<TrapWallBroken>(kWall, {0, 1});
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->ListObjectBroken().size(), 8u);
    std::vector<eng::Vec3> at;
    for (auto& piece : wall->ListObjectBroken()) {
        ASSERT_TRUE(piece);
        at.push_back(piece->GetObject()->Position());
    }
    EXPECT_TRUE(Intact(wall));
    // Two seconds, long enough for a piece with a dynamic body to have visibly dropped.
    Steps(8);
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_EQ(wall->ListObjectBroken()[i]->GetObject()->Position(), at[i]) << i;
}

TEST_F(TrapWallBrokenTest, BulletsUntilItsPointsRunOutBurstItAndEachPieceGoesTwoSecondsLater) {
    BuildHeroes(1);
    auto* wall = PlaceTrap<TrapWallBroken>(kWall, {0, 1});
    IUndergoPlayerAttack* target = wall;
    // 10 - 5 leaves 5, and any points left keep the wall whole.
    target->UndergoBulletPlayerAttack(5);
    EXPECT_TRUE(Intact(wall));
    EXPECT_EQ(wall->HpTrap(), 5);

    // The burst's velocities: x then y for each piece in list order, within forceBroken (3).
    eng::Random::Seed(1234);
    std::vector<eng::Vec2> expected;
    // The draws are made ahead, then the seed is set again so that the burst repeats them. The
    // list order matters, since each piece takes the next two numbers.
    for (size_t i = 0; i < wall->ListObjectBroken().size(); ++i) {
        const float vx = eng::Random::Range(-3.f, 3.f);
        const float vy = eng::Random::Range(-3.f, 3.f);
        expected.push_back({vx, vy});
    }
    eng::Random::Seed(1234);
    // 5 - 5 is exactly 0, which already counts as run out; the points need not go below it.
    target->UndergoBulletPlayerAttack(5);
    EXPECT_EQ(wall->HpTrap(), 0);
    // The wall object stays, bare of its collider.
    EXPECT_TRUE(wall->GetObject()->ActiveSelf());
    EXPECT_FALSE(OwnCollider(wall)->Enabled());
    std::vector<float> heights;
    for (size_t i = 0; i < wall->ListObjectBroken().size(); ++i) {
        ObjectBroken* piece = wall->ListObjectBroken()[i].Get();
        SCOPED_TRACE(i);
        EXPECT_TRUE(piece->IsActionHideObject());
        EXPECT_FLOAT_EQ(piece->TimeExist(), 2);
        EXPECT_EQ(Body(piece)->Type(), eng::BodyType::Dynamic);
        EXPECT_TRUE(OwnCollider(piece)->Enabled());
        // Read before any step is run, so gravity has not yet changed the thrown velocity.
        EXPECT_FLOAT_EQ(Body(piece)->Velocity().x, expected[i].x);
        EXPECT_FLOAT_EQ(Body(piece)->Velocity().y, expected[i].y);
        heights.push_back(piece->GetObject()->Position().y);
    }
    // 8 steps of 0.25 make exactly 2 seconds: the pieces are still there (time must exceed).
    Steps(8);
    for (size_t i = 0; i < wall->ListObjectBroken().size(); ++i) {
        ObjectBroken* piece = wall->ListObjectBroken()[i].Get();
        EXPECT_TRUE(piece->GetObject()->ActiveSelf()) << i;
        // Gravity took them: none is where it was, falling.
        EXPECT_LT(piece->GetObject()->Position().y, heights[i]) << i;
    }
    // The ninth step brings the time to 2.25, past the 2 seconds, and each piece is switched off
    // and its countdown ended.
    Steps(1);
    for (auto& piece : wall->ListObjectBroken()) {
        EXPECT_FALSE(piece->GetObject()->ActiveSelf());
        EXPECT_FALSE(piece->IsActionHideObject());
    }
    EXPECT_TRUE(wall->GetObject()->ActiveSelf());
    // Further bullets find nothing left to wear down.
    target->UndergoBulletPlayerAttack(5);
    // The count stays at 0 and does not go on to -5.
    EXPECT_EQ(wall->HpTrap(), 0);
}

TEST_F(TrapWallBrokenTest, OnlyPiecesOnTheWallAndItsActiveDescendantsBelongToIt) {
    BuildHeroes(1);
    // Each piece has the body, collider and behaviour that a burst needs, but no throw strength,
    // so the default applies.
    auto piece = [](const std::string& name, bool active, Json children = Json::array()) {
        return Json{{"name", name},
                    {"active", active},
                    {"components",
                     {{{"type", "Rigidbody"}},
                      {{"type", "BoxCollider"}, {"size", {0.4, 0.4}}},
                      {{"type", "ObjectBroken"}}}},
                    {"children", children}};
    };
    // Built from scene data: the wall wakes before its children do.
    Build({{{"name", "Wall"},
            {"layer", "Trap"},
            {"components",
             {{{"type", "BoxCollider"}, {"size", {1, 2}}}, {{"type", "TrapWallBroken"}}}},
            {"children",
             {piece("A", true, Json::array({piece("A1", true)})),
              piece("Hidden", false),
              {{"name", "Group"}, {"children", {piece("B", true)}}},
              {{"name", "Off"}, {"active", false}, {"children", {piece("C", true)}}}}}}});
    auto* wall = rt->FindObject("Wall")->GetComponent<TrapWallBroken>();
    ASSERT_NE(wall, nullptr);
    std::vector<std::string> names;
    for (auto& p : wall->ListObjectBroken()) names.push_back(p->GetObject()->Name());
    // The list runs depth first, a parent before its children, and passes through plain groups
    // such as the one holding B. "Hidden" is left out because it is inactive itself, and C because
    // its parent is, although C itself is active.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B"}));
    // The default throw is 1 on each axis.
    IUndergoPlayerAttack* target = wall;
    // All 10 points at once, so the wall bursts on this call.
    target->UndergoBulletPlayerAttack(10);
    for (auto& p : wall->ListObjectBroken()) {
        EXPECT_FLOAT_EQ(p->ForceBroken(), 1);
        EXPECT_LE(std::abs(Body(p.Get())->Velocity().x), 1);
        EXPECT_LE(std::abs(Body(p.Get())->Velocity().y), 1);
    }
    // A piece left out of the list must not be set off by the burst either.
    EXPECT_FALSE(
        rt->FindObject("Wall")->Find("Hidden")->GetComponent<ObjectBroken>()->IsActionHideObject());
}

class TrapWallBrokenHeroTest : public TrapTest {};

TEST_F(TrapWallBrokenHeroTest, AHeroWeakerThanTheWallDiesAgainstItAndWearsItDown) {
    BuildHeroes(3);
    Activate(CharacterHero::HeroRed, {0, 1});
    auto* wall = PlaceTrap<TrapWallBroken>(kWall, {1.5f, 1});
    ASSERT_TRUE(StepUntil([&] { return wall->HpTrap() != 10; }));
    // 10 - 3 = 7: the wall still stands, so the hero dies against it, and the collider and pieces
    // below must be untouched.
    EXPECT_EQ(wall->HpTrap(), 7);
    EXPECT_EQ(level->lifeCurrent, 2);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_TRUE(wall->GetObject()->GetComponent<eng::Collider>()->Enabled());
    for (auto& piece : wall->ListObjectBroken()) EXPECT_FALSE(piece->IsActionHideObject());
}

TEST_F(TrapWallBrokenHeroTest, AStrongEnoughHeroBurstsItAndFliesOnThroughThePieces) {
    // Exactly the wall's 10 points: a contact that leaves 0 bursts the wall and spares the hero.
    BuildHeroes(10);
    Activate(CharacterHero::HeroRed, {0, 1});
    auto* wall = PlaceTrap<TrapWallBroken>(kWall, {1.5f, 1});
    ASSERT_TRUE(StepUntil([&] { return wall->HpTrap() != 10; }));
    EXPECT_EQ(wall->HpTrap(), 0);
    EXPECT_EQ(level->lifeCurrent, 3);
    EXPECT_FALSE(wall->GetObject()->GetComponent<eng::Collider>()->Enabled());
    for (auto& piece : wall->ListObjectBroken()) EXPECT_TRUE(piece->IsActionHideObject());
    // About 1.2 seconds, less than the 2 for which the pieces exist, so the hero flies on while
    // they are still there with their colliders on.
    Steps(60);
    EXPECT_GT(HeroAt().x, 2.5f);
    // Asked again after the flight, because the pieces must not cost a life either.
    EXPECT_EQ(level->lifeCurrent, 3);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
}

TEST_F(TrapWallBrokenHeroTest, RealBulletsBringItDown) {
    BuildHeroes(1);
    auto* wall = PlaceTrap<TrapWallBroken>(kWall, {3, 1});
    for (int shot = 1; shot <= 2; ++shot) {
        SCOPED_TRACE(shot);
        PlayerBulletManager* bullet = Shoot({0, 1}, {1, 0}, 10, 5);
        // The first bullet has to end before the second is fired, so that each count belongs to
        // one shot: 5 after the first, 0 after the second.
        ASSERT_TRUE(StepUntil([&] { return !bullet->GetObject()->ActiveSelf(); }, 100));
        EXPECT_EQ(wall->HpTrap(), 10 - 5 * shot);
    }
    EXPECT_FALSE(wall->GetObject()->GetComponent<eng::Collider>()->Enabled());
    for (auto& piece : wall->ListObjectBroken()) EXPECT_TRUE(piece->IsActionHideObject());
}

}  // namespace
}  // namespace traptest
