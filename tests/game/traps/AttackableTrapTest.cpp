// The shared damage rules of the attackable traps, met by a real hero's body and by real
// bullets in small scenes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AttackableTrapTestSupport.h"

namespace traptest {
namespace {

class AttackableTrapTest : public TrapTest {};

// One contact and its outcome: damage is what the heroes are built with, solid picks a solid
// collider over a trigger, and hpAfter is the default 10 points less the damage.
struct ContactCase {
    const char* name;
    int damage;
    bool solid;
    int hpAfter;
    bool breaks;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ContactCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class AttackableTrapContactTest : public TrapTest,
                                  public ::testing::WithParamInterface<ContactCase> {};

// The rule is that a contact first costs the trap the hero's damage. At 0 points or below the trap
// breaks and the player keeps all 3 lives; with points left the hero loses one and play stops.
TEST_P(AttackableTrapContactTest, ABodyContactBreaksTheTrapOrKillsThePlayerNeverBoth) {
    const ContactCase& c = GetParam();
    BuildHeroes(c.damage);
    Activate(CharacterHero::HeroRed, {0, 2});
    auto* trap = TrapInCode<TrapManager>("Trap", {1.5f, 2}, {0.5f, 6}, !c.solid);
    ASSERT_EQ(trap->HpTrap(), 10);  // the default
    ASSERT_TRUE(StepUntil([&] { return trap->HpTrap() != 10; }));
    EXPECT_EQ(trap->HpTrap(), c.hpAfter);
    EXPECT_EQ(trap->GetObject()->ActiveSelf(), !c.breaks);
    EXPECT_EQ(level->lifeCurrent, c.breaks ? 3 : 2);
    EXPECT_EQ(GameLevelManager::isPlayGame, c.breaks);
    // One contact, one count: the trap is not met again while the hero dies against it.
    Steps(10);
    EXPECT_EQ(trap->HpTrap(), c.hpAfter);
}

// 10 and 9 sit on either side of the limit: 10 - 10 = 0 breaks the trap, 10 - 9 = 1 kills the
// hero. 25 gives -15, as points are not clamped at zero. Case names become part of the test names,
// so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(AttackableTrap, AttackableTrapContactTest,
                         ::testing::Values(ContactCase{"Damage10Solid", 10, true, 0, true},
                                           ContactCase{"Damage10Trigger", 10, false, 0, true},
                                           ContactCase{"Damage9", 9, true, 1, false},
                                           ContactCase{"Damage4Trigger", 4, false, 6, false},
                                           ContactCase{"Damage25", 25, true, -15, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttackableTrapTest, AnEnergisedHeroRamsThroughATrapThatWouldKillItOtherwise) {
    BuildHeroes(1);
    Activate(CharacterHero::HeroRed, {0, 2});
    pm->PlayerEatEnergy(5, 1);
    auto* trap = TrapInCode<TrapManager>("Trap", {1.5f, 2}, {0.5f, 6}, false, {{"hpTrap", 40}});
    ASSERT_TRUE(StepUntil([&] { return trap->HpTrap() != 40; }));
    // 40 - 50 = -10: the energised contact costs 50 points, not the 1 the hero was built with,
    // which would have left 39 and killed it.
    EXPECT_EQ(trap->HpTrap(), -10);
    EXPECT_FALSE(trap->GetObject()->ActiveSelf());
    EXPECT_EQ(level->lifeCurrent, 3);
    // With the trap gone the hero flies on through where it stood.
    Steps(50);
    EXPECT_GT(HeroAt().x, 2.5f);
}

TEST_F(AttackableTrapTest, OutsidePlayAContactCostsNoLifeButStillWearsTheTrap) {
    BuildHeroes(3);
    Activate(CharacterHero::HeroRed, {0, 2});
    auto* trap = TrapInCode<TrapManager>("Trap", {0, 2}, {2, 2}, true);
    // Cleared before the first step, so the hero, already standing inside the trigger, is met
    // outside play. Two steps still count one contact: 10 - 3 = 7.
    GameLevelManager::isPlayGame = false;
    Steps(2);
    EXPECT_EQ(trap->HpTrap(), 7);
    EXPECT_TRUE(trap->GetObject()->ActiveSelf());
    EXPECT_EQ(level->lifeCurrent, 3);
}

TEST_F(AttackableTrapTest, BulletsWearTheTrapDownAndEndItWhenItsPointsRunOut) {
    BuildHeroes(1);
    auto* trap = TrapInCode<TrapManager>("Trap", {3, 0}, {0.5f, 2}, false);
    PlayerBulletManager* first = Shoot({0, 0}, {1, 0}, 10, 5);
    // The bullet going inactive marks the end of its flight; the points lost afterwards show that
    // the trap was what ended it.
    ASSERT_TRUE(StepUntil([&] { return !first->GetObject()->ActiveSelf(); }));
    EXPECT_EQ(trap->HpTrap(), 5);
    EXPECT_TRUE(trap->GetObject()->ActiveSelf());

    PlayerBulletManager* second = Shoot({0, 0}, {1, 0}, 10, 5);
    ASSERT_TRUE(StepUntil([&] { return !second->GetObject()->ActiveSelf(); }));
    EXPECT_EQ(trap->HpTrap(), 0);
    EXPECT_FALSE(trap->GetObject()->ActiveSelf());
    // Shot down by bullets: the player was never hurt.
    EXPECT_EQ(level->lifeCurrent, 3);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
}

// The methods are called directly, so no physics step or contact filter affects the count.
TEST_F(AttackableTrapTest, BulletsAreIgnoredOnceThePointsAreUsedUpButContactsAreNot) {
    // A trap whose end leaves it in place (a burst wall) shows the unguarded contact count.
    BuildHeroes(1);
    auto* trap = TrapInCode<TrapWallBroken>("Wall", {0, 0}, {1, 1}, true);
    IUndergoPlayerAttack* target = trap;
    target->UndergoCollisionPlayerAttack(10);
    ASSERT_EQ(trap->HpTrap(), 0);
    auto* plain = TrapInCode<TrapManager>("Plain", {5, 0}, {1, 1}, true, {{"hpTrap", 3}});
    // 3 - 4 = -1: the first bullet overshoots, and the second finds no points left and changes
    // nothing.
    plain->UndergoBulletPlayerAttack(4);
    ASSERT_EQ(plain->HpTrap(), -1);
    plain->UndergoBulletPlayerAttack(4);
    EXPECT_EQ(plain->HpTrap(), -1);
    // Contacts lack that guard: two more take the wall from 0 to -20.
    target->UndergoCollisionPlayerAttack(10);
    target->UndergoCollisionPlayerAttack(10);
    EXPECT_EQ(trap->HpTrap(), -20);
}

TEST_F(AttackableTrapTest, EveryKindIsReachedThroughTheDamageInterface) {
    BuildHeroes(1);
    for (const char* kind :
         {"TrapManager", "TrapRotation", "TrapSpring", "TrapWallBroken", "ElementMeteors"}) {
        SCOPED_TRACE(kind);
        const eng::TypeInfo* info = eng::TypeRegistry::Get().Find(kind);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->create);
        eng::Object* o = rt->CreateObject(kind);
        eng::Component* c = o->AddComponent(info->create(), kind);
        EXPECT_NE(dynamic_cast<TrapManager*>(c), nullptr);
        // The component must be found by its interface alone, and as this same object.
        EXPECT_EQ(o->GetComponent<IUndergoPlayerAttack>(), dynamic_cast<TrapManager*>(c));
        // The base's scene data is every kind's.
        EXPECT_NE(info->FindField("hpTrap"), nullptr);
    }
}

}  // namespace
}  // namespace traptest
