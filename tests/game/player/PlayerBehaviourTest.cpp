// The heroes' contact dispatch: which object a touch or trigger entry reaches, which damage it
// carries, and how the protection keeps enemies, bosses and traps from being met at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"

namespace playertest {
namespace {

// Tests put an object on the hero or ahead of it, attach a probe, run frames and compare the
// damage values the probe recorded in collisions.
class PlayerBehaviourTest : public PlayerTest {
protected:
    /// An object with a collider at pos on layer; a damage probe on it when probed.
    eng::Object* Thing(const std::string& name, eng::Vec2 pos, const char* layer, bool trigger,
                       eng::Object* parent = nullptr) {
        eng::Object* o = rt->CreateObject(name, parent);
        o->SetLayer(rt->Settings().LayerNumber(layer));
        // This is a world position, also for a child: the solid touch test gives a part the same
        // coordinates as its parent and expects them to coincide.
        o->SetPosition(pos);
        // No Rigidbody is added here, so a contact relies on the hero's own body.
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->SetTrigger(trigger);
        return o;
    }
    // Read afresh on each call, because the hero flies on between frames and a stored position
    // would soon lie behind it.
    eng::Vec2 HeroAt() const { return pm->tfHeroPlay->Position().xy(); }
};

TEST_F(PlayerBehaviourTest, DamageIsChosenByTheEnergyModeAtTheMomentOfContact) {
    struct Case {
        const char* name;
        float energyTime;  // eaten right before; 0: none
        int framesBeforeContact;
        int damage;
    } cases[] = {
        {"no energy", 0, 0, 10},
        {"energy on", 0.05f, 0, 50},
        // The same energy has run out (on the third step) before the next contact.
        {"energy over", 0, 3, 10},
    };
    StartLevel(CharacterHero::HeroRed);
    // The rows share one level and must stay in this order. Row two's 0.05 s of energy loses 0.02
    // s in its contact frame, and row three's extra frames use up the remaining 0.03 s, so its
    // contact carries 10 again. The 2 passed with the energy does not multiply contact damage: 50
    // is expected, not 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.energyTime > 0) pm->PlayerEatEnergy(c.energyTime, 2);
        Frames(c.framesBeforeContact);
        // Created on top of the hero, so the trigger entry falls in the very next frame, while the
        // energy state is still the one under test.
        eng::Object* enemy = Thing(c.name, HeroAt(), "Enemy", true);
        auto* probe = enemy->AddComponent<DamageProbe>();
        Frame();
        // Comparing the whole list checks the count as well as the value: a contact reported twice
        // would fail.
        EXPECT_EQ(probe->collisions, std::vector<int>{c.damage});
        EXPECT_TRUE(probe->bullets.empty());
        enemy->SetActive(false);
    }
}

TEST_F(PlayerBehaviourTest, ASolidTouchReachesTheObjectCarryingTheBody) {
    StartLevel(CharacterHero::HeroRed);
    const eng::Vec2 at = HeroAt();
    // A wall ahead of the flying hero: a body on the parent, the collider on its child.
    eng::Object* wall = rt->CreateObject("Wall");
    wall->SetLayer(rt->Settings().LayerNumber("Enemy"));
    wall->SetPosition(at + eng::Vec2{1.5f, 0});
    // With the body on the parent and the only collider on the child, the two candidates for the
    // damage are different objects, and each carries a probe.
    wall->AddComponent<eng::Rigidbody>()->SetType(eng::BodyType::Static);
    auto* wallProbe = wall->AddComponent<DamageProbe>();
    eng::Object* part = Thing("Part", at + eng::Vec2{1.5f, 0}, "Enemy", false, wall);
    // Four units tall, it reaches 2 above and below the hero's starting height, so some climbing
    // or sinking does not carry the hero past it.
    part->GetComponent<eng::BoxCollider>()->SetSize({1, 4});
    auto* partProbe = part->AddComponent<DamageProbe>();

    // Stops at the first hit. After 100 frames without one the loop gives up, and the comparison
    // below fails on an empty list.
    for (int i = 0; i < 100 && wallProbe->collisions.empty(); ++i) Frame();
    EXPECT_EQ(wallProbe->collisions, std::vector<int>{10});
    EXPECT_TRUE(partProbe->collisions.empty());
}

TEST_F(PlayerBehaviourTest, ADamageableParentOrChildOfTheObjectMetIsNotDamaged) {
    StartLevel(CharacterHero::HeroRed);
    struct Case {
        const char* name;
        bool onParent, onSelf, onChild;
    } cases[] = {
        {"parent and child", true, false, true},
        {"the object itself", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Object* parent = rt->CreateObject(std::string(c.name) + " parent");
        // Only the middle object of the chain has a collider, so damage on the parent or child
        // could come only from a search up or down the hierarchy.
        eng::Object* met = Thing("Met", HeroAt(), "Trap", true, parent);
        eng::Object* child = rt->CreateObject("Child", met);
        auto* parentProbe = c.onParent ? parent->AddComponent<DamageProbe>() : nullptr;
        auto* selfProbe = c.onSelf ? met->AddComponent<DamageProbe>() : nullptr;
        auto* childProbe = c.onChild ? child->AddComponent<DamageProbe>() : nullptr;
        Frames(2);
        if (parentProbe) {
            EXPECT_TRUE(parentProbe->collisions.empty());
        }
        if (childProbe) {
            EXPECT_TRUE(childProbe->collisions.empty());
        }
        if (selfProbe) {
            EXPECT_EQ(selfProbe->collisions, std::vector<int>{10});
        }
        // Switching off the parent takes the object met and its child out of the scene too, before
        // the next row begins.
        parent->SetActive(false);
    }
}

TEST_F(PlayerBehaviourTest, WhileProtectedEnemiesBossesAndTrapsAreNotMet) {
    StartLevel(CharacterHero::HeroRed);
    // Five seconds outlast the 60 frames below, which take 1.2 s, so the countdown cannot run out
    // during the test.
    pm->StartUndying(5);
    ASSERT_TRUE(Protected());
    std::vector<DamageProbe*> ignored;
    for (const char* layer : {"Enemy", "Boss", "Trap"}) {
        eng::Object* o = Thing(layer, HeroAt(), layer, true);
        ignored.push_back(o->AddComponent<EnemyStandIn>());
        // Each layer gets two objects: the trigger on the hero would show an unwanted entry, and
        // the solid one a unit ahead would show an unwanted block.
        eng::Object* solid =
            Thing(std::string(layer) + " solid", HeroAt() + eng::Vec2{1, 0}, layer, false);
        ignored.push_back(solid->AddComponent<EnemyStandIn>());
    }
    // A layer the protection does not cover is still met.
    auto* wall = Thing("Wall", HeroAt(), "Wall", true)->AddComponent<DamageProbe>();
    const eng::Vec3 heroBefore = pm->tfHeroPlay->Position();
    Frames(60);
    for (DamageProbe* probe : ignored) {
        EXPECT_TRUE(probe->collisions.empty()) << probe->GetObject()->Name();
        EXPECT_TRUE(probe->GetObject()->ActiveSelf()) << probe->GetObject()->Name();
    }
    EXPECT_EQ(wall->collisions, std::vector<int>{10});
    // The recorded wall hit costs no life, since a plain DamageProbe only notes the damage; the
    // EnemyStandIn is what kills in the next test.
    EXPECT_EQ(level->lifeCurrent, 3);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
    // The solid ones did not stop the hero either: it flew through them.
    EXPECT_GT(pm->tfHeroPlay->Position().x, heroBefore.x + 2);
}

TEST_F(PlayerBehaviourTest, UnprotectedTheSameEnemyKillsThePlayerAndFalls) {
    StartLevel(CharacterHero::HeroRed);
    auto* enemy = Thing("Enemy", HeroAt(), "Enemy", true)->AddComponent<EnemyStandIn>();
    Frame();
    EXPECT_EQ(enemy->collisions, std::vector<int>{10});
    EXPECT_FALSE(enemy->GetObject()->ActiveSelf());
    EXPECT_EQ(level->lifeCurrent, 2);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
}

// The parameter is the contact damage, so one test body covers a trap that breaks and one that
// holds.
class TrapContactTest : public PlayerBehaviourTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrapContactTest, ATenPointTrapBreaksOnlyUnderTenPointsOfDamage) {
    // Set before StartLevel, so the level starts with this value as its basic contact damage.
    damageCollisionBasic = GetParam();
    StartLevel(CharacterHero::HeroRed);
    eng::Object* wall = Thing("TrapWall", HeroAt() + eng::Vec2{1.2f, 0}, "Trap", false);
    wall->GetComponent<eng::BoxCollider>()->SetSize({0.5f, 6});
    auto* trap = wall->AddComponent<TrapProbe>();
    for (int i = 0; i < 100 && trap->collisions.empty(); ++i) Frame();
    // An assert, because the hit points and lives below make sense only after exactly one contact
    // with the expected damage.
    ASSERT_EQ(trap->collisions, std::vector<int>{GetParam()});
    // With 10 the trap drops to 0 points, its object goes inactive, all 3 lives remain and play
    // continues. With 9 it keeps 1 point and stays standing, and the hero loses a life, leaving 2,
    // and play stops.
    const bool breaks = GetParam() >= 10;
    EXPECT_EQ(trap->HpTrap(), 10 - GetParam());
    EXPECT_EQ(wall->ActiveSelf(), !breaks);
    EXPECT_EQ(level->lifeCurrent, breaks ? 3 : 2);
    EXPECT_EQ(GameLevelManager::isPlayGame, breaks);
}

INSTANTIATE_TEST_SUITE_P(PlayerBehaviour, TrapContactTest, ::testing::Values(10, 9),
                         [](const auto& info) { return "Damage" + std::to_string(info.param); });

TEST_F(PlayerBehaviourTest, AnObjectThatCannotBeDamagedIsLeftAlone) {
    StartLevel(CharacterHero::HeroRed);
    eng::Object* rock = Thing("Rock", HeroAt(), "Enemy", true);
    // The only probe sits on a child without a collider, so the object actually met has nothing
    // that takes damage.
    auto* bystander = rt->CreateObject("Bystander", rock)->AddComponent<DamageProbe>();
    Frames(3);
    EXPECT_TRUE(bystander->collisions.empty());
    // Touching something on the Enemy layer costs nothing by itself: with no damageable behaviour
    // on the rock, the hero keeps all 3 lives and play goes on.
    EXPECT_TRUE(GameLevelManager::isPlayGame);
    EXPECT_EQ(level->lifeCurrent, 3);
}

}  // namespace
}  // namespace playertest
