/*
 * Fires shipped player bullet templates into a bare test scene and checks how they fly, age, hit
 * and end. Each test launches a copy through the fixture, advances fixed physics steps and then
 * reads the bullet's position, the hit counters of probe objects and the explosions left among the
 * scene's roots. A spent bullet is switched off rather than removed, so its pointer can still be
 * read after the hit. Most distances follow from speed times step length: 0.02 s in the ordinary
 * fixture, 0.25 s in the quarter-step one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeroTestSupport.h"
#include "engine/physics/Collider.h"
#include "game/player/bullets/BulletHeroBlue.h"
#include "game/player/bullets/BulletHeroGreen.h"
#include "game/player/bullets/BulletHeroRed.h"
#include "game/player/bullets/EffectExplosion.h"
#include "game/player/bullets/PlayerBulletManager.h"

namespace {

using herotest::DamageProbe;
using herotest::HeroTest;
using herotest::QuarterStepTest;

/// Copies of a bullet template, and the explosions they leave, counted in the active scene.
template <class Base>
class BulletFixture : public Base {
protected:
    // Returns null when the template cannot be built or carries no bullet component. The life time
    // is written before the launch, so the chosen value holds from the first step of flight.
    // Direction is passed on as given, so callers hand in unit vectors to make speed mean units
    // per second.
    PlayerBulletManager* Fire(const std::string& kind, eng::Vec2 at, eng::Vec2 direction,
                              float speed, int damage, float timeExits = 1.5f) {
        eng::Object* o = eng::Instantiate(this->TemplateAt("templates/player/" + kind + ".json"),
                                          eng::Vec3(at, 0.5f), 0.0f, nullptr);
        auto* bullet = o ? o->GetComponent<PlayerBulletManager>() : nullptr;
        if (!bullet) return nullptr;
        this->SetField(bullet, "timeExits", timeExits);
        bullet->ActionBulletPlayer(direction, speed, damage);
        return bullet;
    }
    // Looks only at active roots, so an explosion hung under another object would not be counted.
    // The pointers are plain ones and go stale once a later step removes the effect; call this
    // afresh after stepping.
    std::vector<eng::Object*> Explosions() {
        std::vector<eng::Object*> out;
        for (auto& root : this->rt->ActiveScene()->Roots())
            if (root->ActiveInHierarchy() && root->template GetComponent<EffectExplosion>())
                out.push_back(root.get());
        return out;
    }
    /// A damageable solid of half a unit, on a layer.
    DamageProbe* Target(eng::Vec2 at, const std::string& layer = "Enemy") {
        eng::Object* o = this->Block("Target", at, {0.5f, 0.5f}, layer);
        return o->template AddComponent<DamageProbe>();
    }
};

using PlayerBulletTest = BulletFixture<HeroTest>;
using PlayerBulletQuarterStepTest = BulletFixture<QuarterStepTest>;

// Age after each step is 0.25, 0.5, 0.75, 1 and 1.25. At exactly 1 the bullet still flies, which
// shows that the limit is compared with "greater than". Quarters are exact in binary, so the
// positions can be compared without a tolerance.
TEST_F(PlayerBulletQuarterStepTest, LifeTimeMustBeExceededNotReached) {
    PlayerBulletManager* bullet = Fire("BulletHeroRed", {0, 5}, {1, 0}, 2, 10, 1);
    ASSERT_NE(bullet, nullptr);
    eng::Object* o = bullet->GetObject();
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        Steps(1);
        xs.push_back(o->Position().x);
    }
    // Four moves of 2 x 0.25; the fifth step ages it past 1 second and it explodes unmoved.
    EXPECT_EQ(xs, (std::vector<float>{0.5f, 1, 1.5f, 2, 2}));
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_FALSE(bullet->IsAction());
    // This must stop the test on failure, because the next lines index the first explosion.
    ASSERT_EQ(Explosions().size(), 1u);
    EXPECT_EQ(Explosions()[0]->Position(), eng::Vec3(2, 5, 0.5f));
    EXPECT_FLOAT_EQ(Explosions()[0]->Rotation(), 0);
}

TEST_F(PlayerBulletTest, EachKindFliesAlongItsDirectionAtItsSpeed) {
    struct Case {
        const char* kind;
        eng::Vec2 direction;
        float speed;
        eng::Vec2 perStep;
    } cases[] = {{"BulletHeroRed", {1, 0}, 10, {0.2f, 0}},
                 {"BulletHeroBlue", {1, 0}, 10, {0.2f, 0}},
                 {"BulletHeroGreen", {1, 0}, 10, {0.2f, 0}},
                 {"BulletHeroRed", {0.6f, 0.8f}, 5, {0.06f, 0.08f}}};
    // Expected travel is speed x direction x 0.02: 10 x 1 x 0.02 = 0.2, and for the slanted shot 5
    // x 0.6 x 0.02 = 0.06 across and 5 x 0.8 x 0.02 = 0.08 up. Ten steps take 0.2 s, well inside
    // the 1.5 s life.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PlayerBulletManager* bullet = Fire(c.kind, {0, 20}, c.direction, c.speed, 1);
        ASSERT_NE(bullet, nullptr);
        eng::Object* o = bullet->GetObject();
        for (int i = 1; i <= 10; ++i) {
            Steps(1);
            ASSERT_NEAR(o->Position().x, c.perStep.x * i, 1e-4f);
            ASSERT_NEAR(o->Position().y, 20 + c.perStep.y * i, 1e-4f);
            ASSERT_FLOAT_EQ(o->Position().z, 0.5f);
        }
        EXPECT_NEAR(bullet->TimeExitsCurrent(), 0.2f, 1e-5f);
        // Takes this bullet out before the next case fires from the same spot.
        rt->RemoveImmediate(o);
    }
}

TEST_F(PlayerBulletTest, BulletNeverStartedNeitherMovesNorAges) {
    eng::Object* o = eng::Instantiate(TemplateAt("templates/player/BulletHeroBlue.json"),
                                      eng::Vec3(1, 2, 0), 0.0f, nullptr);
    auto* bullet = o->GetComponent<PlayerBulletManager>();
    // Four seconds of steps: without a launch the age stays at zero, so the object never runs out
    // of life.
    Steps(200);
    EXPECT_EQ(o->Position(), eng::Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(bullet->TimeExitsCurrent(), 0);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(bullet->DamgeBullet(), 10);  // the default until a launch gives it one
}

TEST_F(PlayerBulletTest, HitOnADamageableObjectDamagesOnceAndExplodesThere) {
    DamageProbe* enemy = Target({2, 5});
    PlayerBulletManager* bullet = Fire("BulletHeroGreen", {0, 5}, {1, 0}, 10, 7);
    eng::Object* o = bullet->GetObject();
    eng::Vec3 last = o->Position();
    // The cap of 30 steps, 6 units of flight, ends the loop even if the target two units away is
    // missed. The position is saved before each step, so after the loop it is the last one before
    // the hit.
    for (int i = 0; i < 30 && o->ActiveSelf(); ++i) {
        last = o->Position();
        Steps(1);
    }
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(enemy->bulletHits, 1);
    EXPECT_EQ(enemy->bodyHits, 0);
    EXPECT_EQ(enemy->lastDamage, 7);
    ASSERT_EQ(Explosions().size(), 1u);
    // Where the bullet was when it met the target: one step's flight beyond its last position.
    EXPECT_NEAR(Explosions()[0]->Position().x, last.x + 0.2f, 1e-4f);
    EXPECT_NEAR(Explosions()[0]->Position().y, 5, 1e-4f);
    // More steps after the hit show that the spent bullet does not strike again.
    Steps(20);
    EXPECT_EQ(enemy->bulletHits, 1);
}

TEST_F(PlayerBulletTest, ExplodesOnTheFloorAndPassesThroughEverythingElse) {
    Block("Wall", {1, 5}, {0.5f, 2}, "Wall");
    Block("Item", {2, 5}, {0.5f, 0.5f}, "Item");
    Block("Floor", {4, 5}, {0.5f, 4}, "Floor");
    PlayerBulletManager* bullet = Fire("BulletHeroRed", {0, 5}, {1, 0}, 10, 5);
    eng::Object* o = bullet->GetObject();
    for (int i = 0; i < 15; ++i) Steps(1);  // up to x = 3: beyond wall and item
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_TRUE(Explosions().empty());
    // Ten more steps would carry a free bullet to x = 5, past the floor block at 4.
    Steps(10);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(Explosions().size(), 1u);
}

// This target gives the bullet two reasons to end, the floor layer and the damageable component.
// Both must lead to a single hit and a single explosion.
TEST_F(PlayerBulletTest, DamageableFloorTakesTheDamageOnceAndMakesOneExplosion) {
    DamageProbe* floor = Target({1, 5}, "Floor");
    Fire("BulletHeroBlue", {0, 5}, {1, 0}, 10, 3);
    Steps(10);
    EXPECT_EQ(floor->bulletHits, 1);
    EXPECT_EQ(Explosions().size(), 1u);
}

TEST_F(PlayerBulletTest, TwoTargetsMetInOneStepTakeOneHitBetweenThem) {
    // Both overlaps begin in the same step: the first spends the bullet, the second finds it
    // gone.
    DamageProbe* first = Target({1, 5});
    DamageProbe* second = Target({1, 5.2f});
    Fire("BulletHeroRed", {0, 5}, {1, 0}, 10, 3);
    Steps(10);
    // Only the sum is checked, since which of the two overlaps is reported first is not part of
    // the rule.
    EXPECT_EQ(first->bulletHits + second->bulletHits, 1);
    EXPECT_EQ(Explosions().size(), 1u);
}

TEST_F(PlayerBulletTest, HitOnAnObjectAlreadyDownStillExplodes) {
    // The bullet does not ask: what the object does with the hit is its own matter.
    DamageProbe* enemy = Target({1, 5});
    // Starting the counter at 99 lets the final 100 show that exactly one more hit arrived.
    enemy->bulletHits = 99;
    PlayerBulletManager* bullet = Fire("BulletHeroRed", {0, 5}, {1, 0}, 10, 3);
    Steps(10);
    EXPECT_FALSE(bullet->GetObject()->ActiveSelf());
    EXPECT_EQ(enemy->bulletHits, 100);
}

TEST_F(PlayerBulletTest, WithoutAnExplosionTheBulletSimplyDisappears) {
    PlayerBulletManager* bullet = Fire("BulletHeroRed", {0, 5}, {1, 0}, 10, 3, 0.1f);
    // Cleared after the launch but before the 0.1 s life runs out, so the bullet meets the empty
    // reference at its end.
    SetField(bullet, "objExplosion", nullptr);
    // Counted with the bullet already in the scene. It stays a root when switched off, so an
    // unchanged count means that nothing was spawned in its place.
    const size_t roots = rt->ActiveScene()->Roots().size();
    eng::Log::Clear();
    Steps(10);
    EXPECT_FALSE(bullet->GetObject()->ActiveSelf());
    EXPECT_EQ(rt->ActiveScene()->Roots().size(), roots);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(PlayerBulletTest, BulletsFlyWhilePlayIsStoppedButNotWhileTheGameIsPaused) {
    GameLevelManager::isPlayGame = false;
    PlayerBulletManager* bullet = Fire("BulletHeroRed", {0, 5}, {1, 0}, 10, 3);
    Steps(5);
    EXPECT_NEAR(bullet->GetObject()->Position().x, 1, 1e-4f);
    // Five steps at 0.2 have brought it to x = 1 and age 0.1. With time scaled to zero, five more
    // must change neither. The scale is static and shared, so it goes back to 1 before the test
    // ends.
    eng::Time::timeScale = 0;
    Steps(5);
    eng::Time::timeScale = 1;
    EXPECT_NEAR(bullet->GetObject()->Position().x, 1, 1e-4f);
    EXPECT_NEAR(bullet->TimeExitsCurrent(), 0.1f, 1e-5f);
}

TEST_F(PlayerBulletTest, ExplosionPlaysOnceAndRemovesItself) {
    // A life of 0.01 s is shorter than one 0.02 s step, so the explosion appears almost at once
    // without any target.
    Fire("BulletHeroRed", {0, 5}, {1, 0}, 10, 3, 0.01f);
    Steps(2);
    ASSERT_EQ(Explosions().size(), 1u);
    // The reference turns empty when the effect is removed, which a plain pointer could not show.
    // Five frames at 15 per second last a third of a second, about 17 steps, so 60 steps leave
    // ample room.
    eng::Ref<eng::Object> effect = Explosions()[0];
    EXPECT_NE(effect->GetComponent<eng::Animator>(), nullptr);
    for (int i = 0; i < 60 && effect; ++i) Steps(1);  // five frames at 15 per second
    EXPECT_FALSE(effect);
}

}  // namespace
