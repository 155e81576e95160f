// The caged creature: the cage holds the hero off until a bullet breaks it, and the freed
// creature gives a life (never above three).
#include <gtest/gtest.h>

#include "PickupTestSupport.h"
#include "game/pickups/ItemsCage.h"
#include "game/pickups/ItemsConfineInCage.h"

namespace pickuptest {
namespace {

// Takes a caged creature through its states: the closed cage blocks the hero, a hit breaks it, and
// the hero's touch then frees the creature. Each test builds a level, places the shipped template
// and steps the runtime, then reads the animator flags, the colliders, the life count and the
// current sound. A pair holds the two components of one placed cage; both pointers are null when
// placing fails, so tests assert on it before use.
struct CagePair {
    ItemsCage* cage = nullptr;
    ItemsConfineInCage* creature = nullptr;
};

class PickupCageTest : public PickupTest {
protected:
    /// The shipped cage with its creature, standing on the floor at x.
    CagePair PlaceCage(float x) {
        CagePair out;
        eng::Object* o = Place("CageWithCreature", {x, 0.7f});
        if (!o) return out;
        out.cage = o->GetComponentInChildren<ItemsCage>();
        out.creature = o->GetComponentInChildren<ItemsConfineInCage>();
        // This failure does not stop the test, and the incomplete pair is still returned, so the
        // caller has to assert on the pointers.
        if (!out.cage || !out.creature) ADD_FAILURE() << "cage or creature missing";
        return out;
    }
    // Reads the flag on the creature's animator, so the creature pointer must not be null.
    static bool Freed(const CagePair& p) { return Anim(p.creature)->GetBool("isFunny"); }
};

TEST_F(PickupCageTest, CageHoldsTheHeroOffUntilShotThenTheCreatureGivesALife) {
    // Starting from two lives leaves room under the limit of three, so the gained life shows in
    // the count.
    LoseLifeBeforeTheHeroes();
    ASSERT_EQ(level->lifeCurrent(), 2);
    BuildLevel(2);
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    CagePair p = PlaceCage(4);
    ASSERT_TRUE(p.cage && p.creature);

    // The hero runs into the solid cage and stays outside it; touching does not break it.
    Steps(200);
    // The bound is 4 - 0.7 - 0.3 = 3.0, so with the next check the hero must have stopped between
    // 2.5 and 3.0.
    EXPECT_LT(hero->Position().x, 4 - 0.7f - 0.3f);
    EXPECT_GT(hero->Position().x, 2.5f) << "it did run up to the cage";
    EXPECT_TRUE(p.cage->GetObject()->GetComponent<eng::Collider>()->Enabled());
    EXPECT_FALSE(Anim(p.cage)->GetBool("isCageBroken"));
    EXPECT_FALSE(Freed(p));
    EXPECT_EQ(level->lifeCurrent(), 2);

    // One bullet breaks it; the breaking animation then hides it.
    PlayerBulletManager* bullet =
        Shoot(hero->Position().xy() + eng::Vec2{0.55f, 0}, {1, 0}, 12, 10);
    ASSERT_NE(bullet, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Anim(p.cage)->GetBool("isCageBroken"); }, 20));
    EXPECT_FALSE(bullet->GetObject()->ActiveSelf()) << "the bullet explodes on the cage";
    EXPECT_FALSE(p.cage->GetObject()->GetComponent<eng::Collider>()->Enabled());
    EXPECT_EQ(SfxPlaying(), "audio/sfx/wall_break.wav");
    EXPECT_TRUE(StepUntil([&] { return !p.cage->GetObject()->ActiveSelf(); }, 60));

    // The hero runs on into the creature: a life, once.
    ASSERT_TRUE(StepUntil([&] { return Freed(p); }, 200));
    EXPECT_EQ(level->lifeCurrent(), 3);
    // With its collider off the creature cannot be touched again, so freeing it happens once.
    EXPECT_FALSE(p.creature->GetObject()->GetComponent<eng::Collider>()->Enabled());
    EXPECT_TRUE(p.creature->GetObject()->ActiveSelf()) << "it stays, playing its animation";
    Steps(100);
    EXPECT_EQ(level->lifeCurrent(), 3);
    EXPECT_TRUE(p.creature->GetObject()->ActiveSelf());
}

TEST_F(PickupCageTest, OneBulletBreaksTheCageWhateverItsDamage) {
    BuildLevel();
    float x = 0;
    // Damage 0 is included because the hit itself breaks the cage, not an amount taken off some
    // strength.
    for (int damage : {0, 1, 10, 1000}) {
        SCOPED_TRACE(damage);
        CagePair p = PlaceCage(x + 3);
        ASSERT_TRUE(p.cage);
        PlayerBulletManager* bullet = Shoot({x, 0.7f}, {1, 0}, 12, damage);
        ASSERT_NE(bullet, nullptr);
        EXPECT_TRUE(StepUntil([&] { return !p.cage->GetObject()->ActiveSelf(); }, 100));
        EXPECT_FALSE(Freed(p)) << "nobody touched the creature";
        x += 20;
    }
}

TEST_F(PickupCageTest, CageBreaksSilentlyWithoutItsSound) {
    BuildLevel();
    CagePair p = PlaceCage(3);
    ASSERT_TRUE(p.cage);
    SetField(p.cage, "acCageBroken", nullptr);
    // Called directly with no step run, so the flag is set inside the call and the animation gets
    // no time to hide the cage.
    p.cage->UndergoBulletPlayerAttack(10);
    EXPECT_TRUE(Anim(p.cage)->GetBool("isCageBroken"));
    EXPECT_EQ(SfxPlaying(), "");
    p.cage->UndergoCollisionPlayerAttack(100);
    EXPECT_TRUE(p.cage->GetObject()->ActiveSelf()) << "the body's damage does nothing";
}

TEST_F(PickupCageTest, FreedCreatureWithThreeLivesLeavesThree) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroRed, 0);
    CagePair p = PlaceCage(10);
    ASSERT_TRUE(p.cage);
    p.cage->GetObject()->SetActive(false);  // already shot open
    hero->SetPosition(eng::Vec3(10, 0.7f, 0));
    Steps(1);
    EXPECT_TRUE(Freed(p));
    // The level starts with three lives, so the creature is freed and its sound plays while the
    // count stays put.
    EXPECT_EQ(level->lifeCurrent(), 3);
    EXPECT_EQ(SfxPlaying(), "audio/sfx/life_up.wav");
}

TEST_F(PickupCageTest, OnlyThePlayerLayerFreesTheCreature) {
    BuildLevel();
    CagePair p = PlaceCage(10);
    ASSERT_TRUE(p.cage);
    p.cage->GetObject()->SetActive(false);
    // The tag is the hero's and only the layer differs, so the layer alone must decide.
    Body("Visitor", {10, 0.7f}, "Enemy", "Player");
    Steps(2);
    EXPECT_FALSE(Freed(p));
    EXPECT_TRUE(p.creature->GetObject()->GetComponent<eng::Collider>()->Enabled());
}

}  // namespace
}  // namespace pickuptest
