// The enemy bullet: its flight, its life time, and what it does to what it meets: the player
// dies (unless protected: the protection covers the bullet's layer too), the floor stops it,
// everything else is passed through.
#include "game/enemies/EnemyTestSupport.h"

namespace enemytest {
namespace {

class BulletEnemyTest : public EnemyTest {
protected:
    static Json Bullet(eng::Vec2 at, eng::Vec2 direction, float speed, float timeDestroy) {
        return Json{{"template", "templates/enemies/BulletEnemy.json"},
                    {"name", "Bullet"},
                    {"position", {at.x, at.y}},
                    {"components",
                     {{{"type", "BulletEnemy"},
                       {"directionAttack", {direction.x, direction.y}},
                       {"speedMove", speed},
                       {"timeDestroy", timeDestroy}}}}};
    }
    eng::Object* BulletObject() { return Find("Bullet"); }
    size_t Bursts() { return Roots("EffectBulletEnemy").size(); }
};

TEST_F(BulletEnemyTest, FliesAlongItsDirectionUnnormalisedTimesItsSpeed) {
    BuildScene({Bullet({30, 3}, {-2, 0.5f}, 3, 10)});
    // The creation frame ran one step: (-2, 0.5) x 3 x 0.02.
    EXPECT_NEAR(BulletObject()->Position().x, 30 - 0.12f, 1e-4);
    EXPECT_NEAR(BulletObject()->Position().y, 3 + 0.03f, 1e-4);
    Step(10);
    EXPECT_NEAR(BulletObject()->Position().x, 30 - 1.32f, 1e-3);
    EXPECT_NEAR(BulletObject()->Position().y, 3 + 0.33f, 1e-3);
    EXPECT_NEAR(Get<BulletEnemy>("Bullet")->TimeDestroyCurrent(), 0.22f, 1e-4);
}

TEST_F(BulletEnemyTest, BurstsWhenItsAgeExceedsItsLifeTime) {
    BuildScene({Bullet({30, 3}, {-1, 0}, 5, 0.09f)});
    Step(3);  // four steps flown: 0.08 seconds
    EXPECT_TRUE(BulletObject()->ActiveSelf());
    EXPECT_EQ(Bursts(), 0u);
    const eng::Vec3 at = BulletObject()->Position();
    EXPECT_NEAR(at.x, 29.6f, 1e-4);
    Step();  // 0.10 seconds exceed 0.09
    EXPECT_FALSE(BulletObject()->ActiveSelf());
    ASSERT_EQ(Bursts(), 1u);
    EXPECT_EQ(Roots("EffectBulletEnemy")[0]->Position(), at);  // where the bullet was
    Step(60);
    EXPECT_EQ(Roots("EffectBulletEnemy", false).size(), 0u);  // the effect ends itself
}

TEST_F(BulletEnemyTest, WithoutAnEffectItSimplyGoes) {
    Json bullet = Bullet({30, 3}, {-1, 0}, 5, 0.01f);
    bullet["components"][0]["objEffect"] = nullptr;
    BuildScene({bullet});
    Step();
    EXPECT_FALSE(BulletObject()->ActiveSelf());
    EXPECT_EQ(Bursts(), 0u);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(BulletEnemyTest, TouchingThePlayerBurstsAndCostsALife) {
    StartLevel(CharacterHero::HeroBlue, {Bullet({8, 0.45f}, {-1, 0}, 3, 10)});
    for (int i = 0; i < 150 && BulletObject()->ActiveSelf(); ++i) Step();
    ASSERT_FALSE(BulletObject()->ActiveSelf());
    EXPECT_EQ(Bursts(), 1u);
    EXPECT_EQ(Lives(), 2);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_TRUE(HeroObject()->GetComponent<eng::Animator>()->GetBool("isDied"));
    // The burst stands at the bullet, within reach of the hero's box.
    EXPECT_NEAR(Roots("EffectBulletEnemy")[0]->Position().x, HeroObject()->Position().x, 0.7f);
}

TEST_F(BulletEnemyTest, AProtectedHeroLetsItPassAndIsReachedAgainOnceTheProtectionEnds) {
    StartLevel(CharacterHero::HeroBlue,
               {Bullet({8, 0.45f}, {-1, 0}, 3, 10), Enemy("EnemyMoveLand", "Walker", {3, 0.4f})});
    pm->StartUndying(10);
    ASSERT_TRUE(eng::Physics::GetIgnoreLayerCollision(LayerManager::iLayerPlayer,
                                                      LayerManager::iLayerEnemy));
    for (int i = 0; i < 150 && BulletObject()->ActiveSelf(); ++i) Step();
    EXPECT_TRUE(Get<EnemyMoveLand>("Walker")->GetObject()->ActiveSelf());  // passed unharmed
    EXPECT_EQ(Lives(), 3);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
    EXPECT_FALSE(HeroObject()->GetComponent<eng::Animator>()->GetBool("isDied"));

    // The same switch lets the bullets through again.
    pm->OnOffPlayerUndergoDamage(false);
    Build({Bullet(HeroObject()->Position().xy() + eng::Vec2{3, 0}, {-1, 0}, 3, 10)});
    for (int i = 0; i < 150 && Lives() == 3; ++i) Step();
    EXPECT_EQ(Lives(), 2);
}

TEST_F(BulletEnemyTest, TheFloorStopsIt) {
    BuildScene({Bullet({30, 2}, {0, -1}, 5, 10)});
    for (int i = 0; i < 100 && BulletObject()->ActiveSelf(); ++i) Step();
    ASSERT_FALSE(BulletObject()->ActiveSelf());
    EXPECT_EQ(Bursts(), 1u);
    // It burst on touching the floor's top at 0, with its radius of 0.2.
    EXPECT_NEAR(Roots("EffectBulletEnemy")[0]->Position().y, 0.2f, 0.11f);
    EXPECT_EQ(Lives(), 3);
}

TEST_F(BulletEnemyTest, PassesThroughWallsEnemiesThePlayersBulletsAndAnythingElse) {
    Json playerBullet = Block("PlayerBullet", {26, 3}, {0.5f, 1}, "BulletPlayer");
    playerBullet["components"].push_back({{"type", "Rigidbody"}, {"bodyType", "Kinematic"}});
    BuildScene({Bullet({30, 3}, {-1, 0}, 5, 10), Block("Wall", {28, 3}, {0.5f, 2}, "Wall"),
                playerBullet, Block("Thing", {24, 3}, {0.5f, 2}, "Default"),
                Enemy("EnemyHover", "Hover", {22, 3}, {{"isAttack", false}}),
                Enemy("EnemyCute", "Cute", {20, 3})});
    Step(100);  // ten units: past all of them
    EXPECT_TRUE(BulletObject()->ActiveSelf());
    EXPECT_NEAR(BulletObject()->Position().x, 30 - 10.1f, 1e-2);
    EXPECT_EQ(Bursts(), 0u);
    EXPECT_TRUE(Find("Hover")->ActiveSelf());
    EXPECT_TRUE(Find("Cute")->ActiveSelf());
    EXPECT_EQ(Points(), 0);
}

TEST_F(BulletEnemyTest, TheHoversShotKillsTheApproachingHero) {
    StartLevel(CharacterHero::HeroBlue,
               {Enemy("EnemyHover", "Hover", {16, 0.5f}, {{"timeAttack", 0.3}})});
    auto* hover = Get<EnemyHover>("Hover");
    for (int i = 0; i < 300 && Lives() == 3; ++i) Step();
    EXPECT_EQ(Lives(), 2);
    EXPECT_TRUE(hover->GetObject()->ActiveSelf());  // its bullet got there first
    EXPECT_GE(Bursts(), 1u);
}

}  // namespace
}  // namespace enemytest
