// Flyers alone and in groups: a lone fly sets off with the level, a group's flies wait for the
// player to enter the group's area and set off again each time the player does.
#include "game/enemies/EnemyTestSupport.h"

namespace enemytest {
namespace {

class EnemyFlyTest : public EnemyTest {
protected:
    static float X(EnemyFly* fly) { return fly->GetObject()->Position().x; }

    /// A group whose area stands at x = 6 across the hero's path, its flies high above it.
    static Json Group(std::vector<Json> flies) {
        return Json{{"name", "Group"},
                    {"position", {6, 0}},
                    {"components",
                     {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 14}}},
                      {{"type", "EnemyFlyManager"}}}},
                    {"children", flies}};
    }
    static Json Fly(const std::string& name, eng::Vec2 at, float timeAction) {
        return Enemy("EnemyFly", name, at, {{"speedMove", 5}, {"timeAction", timeAction}});
    }
};

TEST_F(EnemyFlyTest, ALoneFlyStartsWithTheLevelAndHangsWhereItsFlightEnds) {
    BuildScene({Enemy("EnemyFly", "Left", {20, 3}, {{"speedMove", 5}, {"timeAction", 1.01}}),
                Enemy("EnemyFly", "Right", {20, 5},
                      {{"speedMove", 5}, {"timeAction", 1.01}, {"isDirectionMoveRight", true}})});
    auto* left = Get<EnemyFly>("Left");
    auto* right = Get<EnemyFly>("Right");
    // The creation frame ran the first step: 0.1 units each way.
    EXPECT_TRUE(left->IsAction());
    EXPECT_NEAR(X(left), 19.9f, 1e-4);
    EXPECT_NEAR(X(right), 20.1f, 1e-4);
    // 51 steps in all exceed the 1.01 seconds: the 51st still moves, then the flight is over.
    Step(49);
    EXPECT_TRUE(left->IsAction());
    EXPECT_NEAR(X(left), 15.0f, 1e-3);
    Step();
    EXPECT_FALSE(left->IsAction());
    EXPECT_EQ(left->TimeCurrent(), 0);
    EXPECT_NEAR(X(left), 14.9f, 1e-3);
    EXPECT_NEAR(X(right), 25.1f, 1e-3);
    EXPECT_NEAR(left->GetObject()->Position().y, 3, 1e-4);  // straight across
    Step(20);
    EXPECT_NEAR(X(left), 14.9f, 1e-3);
}

TEST_F(EnemyFlyTest, ByDefaultAFlightLastsTenSeconds) {
    BuildScene({Enemy("EnemyFly", "Fly", {20, 3}, {{"speedMove", 1}})});
    auto* fly = Get<EnemyFly>("Fly");
    Step(495);  // 9.92 seconds flown
    EXPECT_TRUE(fly->IsAction());
    Step(10);
    EXPECT_FALSE(fly->IsAction());
    EXPECT_NEAR(X(fly), 20 - 10.02f, 0.03f);
}

TEST_F(EnemyFlyTest, AGroupHoldsItsFliesUntilThePlayerEntersAndSendsThemOffEachTime) {
    StartLevel(
        CharacterHero::HeroBlue,
        {Group({Fly("Fly 1", {14, 6}, 0.5f), Fly("Fly 2", {15, 7}, 3), Fly("Fly 3", {16, 5}, 3)})});
    auto* manager = Get<EnemyFlyManager>("Group");
    auto* fly1 = Get<EnemyFly>("Group/Fly 1");
    auto* fly2 = Get<EnemyFly>("Group/Fly 2");
    auto* fly3 = Get<EnemyFly>("Group/Fly 3");
    ASSERT_TRUE(manager && fly1 && fly2 && fly3);
    ASSERT_EQ(manager->ListObjEnemy().size(), 3u);
    // Through the 1.5 seconds of the start wait the flies have not moved.
    for (EnemyFly* fly : {fly1, fly2, fly3}) EXPECT_FALSE(fly->IsAction());
    EXPECT_NEAR(X(fly1), 20, 1e-4);

    // The hero runs into the area at x = 5.5 (its box reaches 0.35 ahead of it).
    for (int i = 0; i < 200 && !fly2->IsAction(); ++i) Step();
    ASSERT_TRUE(fly2->IsAction()) << "the hero never entered the group's area";
    EXPECT_TRUE(fly1->IsAction());
    EXPECT_TRUE(fly3->IsAction());
    EXPECT_GT(HeroObject()->Position().x, 4.5f);
    EXPECT_LT(HeroObject()->Position().x, 6);
    Step(30);
    EXPECT_FALSE(fly1->IsAction());  // its half-second flight is over
    EXPECT_TRUE(fly2->IsAction());
    const float hung = X(fly1);
    EXPECT_NEAR(hung, 20 - 2.5f, 0.15f);
    const float flying = X(fly2);

    // A killed member stays dead when the group sends its flies off again.
    fly3->UndergoBulletPlayerAttack(10);
    ASSERT_FALSE(fly3->GetObject()->ActiveSelf());
    const float deadAt = X(fly3);
    // The player enters a second time: the fly that had stopped sets off from where it hung,
    // the one still flying starts its timer over.
    HeroObject()->SetPosition(eng::Vec3(2, 0.5f, 0));
    Step(5);
    ASSERT_FALSE(fly1->IsAction());
    for (int i = 0; i < 200 && !fly1->IsAction(); ++i) Step();
    ASSERT_TRUE(fly1->IsAction());
    EXPECT_EQ(fly1->TimeCurrent(), 0);
    EXPECT_EQ(fly2->TimeCurrent(), 0);
    EXPECT_EQ(X(fly1), hung);
    EXPECT_LT(X(fly2), flying);
    Step();
    EXPECT_NEAR(X(fly1), hung - 0.1f, 1e-4);
    Step(30);
    EXPECT_FALSE(fly3->GetObject()->ActiveSelf());
    EXPECT_EQ(X(fly3), deadAt);
    EXPECT_EQ(Lives(), 3);
}

TEST_F(EnemyFlyTest, TheGroupsHoldWinsWhenAMemberStartsBeforeTheGroup) {
    BuildScene({});
    // The member exists (and is due its start) before its group.
    eng::Object* member =
        eng::Instantiate(engine->loader().GetTemplate("templates/enemies/EnemyFly.json", nullptr),
                         eng::Vec3(14, 6, 0));
    ASSERT_NE(member, nullptr);
    eng::Object* group = rt().CreateObject("Group");
    group->AddComponent<eng::BoxCollider>()->SetTrigger(true);
    auto* manager = group->AddComponent<EnemyFlyManager>();
    member->SetParent(group);
    const float at = member->Position().x;
    Step(10);
    auto* fly = member->GetComponent<EnemyFly>();
    EXPECT_FALSE(fly->IsAction());
    EXPECT_EQ(member->Position().x, at);
    ASSERT_EQ(manager->ListObjEnemy().size(), 1u);
}

TEST_F(EnemyFlyTest, OnlyABodyTaggedPlayerSendsTheGroupOff) {
    BuildScene(
        {Group({Fly("Fly", {14, 6}, 3)}), Json{{"name", "Stranger"},
                                               {"position", {2, 3}},
                                               {"components",
                                                {{{"type", "Rigidbody"}, {"bodyType", "Kinematic"}},
                                                 {{"type", "BoxCollider"}, {"size", {1, 1}}}}}}});
    auto* fly = Get<EnemyFly>("Group/Fly");
    eng::Object* stranger = Find("Stranger");
    stranger->SetPosition(eng::Vec3(6, 3, 0));
    Step(3);
    EXPECT_FALSE(fly->IsAction());
    stranger->SetPosition(eng::Vec3(2, 3, 0));
    Step(3);
    stranger->SetTag("Player");
    stranger->SetPosition(eng::Vec3(6, 3, 0));
    Step(3);
    EXPECT_TRUE(fly->IsAction());
}

TEST_F(EnemyFlyTest, AGroupGathersOnlyTheFliesActiveAtItsStart) {
    Json later = Fly("Later", {16, 6}, 3);
    later["active"] = false;
    BuildScene({Group({Fly("Fly", {14, 6}, 3), later})});
    auto* manager = Get<EnemyFlyManager>("Group");
    ASSERT_EQ(manager->ListObjEnemy().size(), 1u);
    EXPECT_EQ(manager->ListObjEnemy()[0].Get(), Get<EnemyFly>("Group/Fly"));
}

}  // namespace
}  // namespace enemytest
