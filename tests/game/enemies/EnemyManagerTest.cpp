// The damage rules every enemy shares: hit points worn down by bullets, the fall with its
// sound, points and effect, and the hero's body killing both the player and the enemy.
#include "game/enemies/EnemyTestSupport.h"

namespace enemytest {
namespace {

// One row of the parameterised test. The kind serves both as the template name given to Enemy and
// as the name of the test run.
struct Kind {
    const char* kind;
    const char* effect;  // the death effect its template leaves
};

// Carries the parameter, so a rule shared by several enemies is written once and run for each
// Kind. Tests that need no parameter use the plain fixture below.
class EnemyHitTest : public EnemyTest, public ::testing::WithParamInterface<Kind> {};
class EnemyManagerTest : public EnemyTest {};

TEST_P(EnemyHitTest, TenHitPointsAndBulletsOfThreeEndOnTheFourthHit) {
    BuildScene({Enemy(GetParam().kind, "Enemy", {10, 3}, {{"hpEnemy", 10}, {"point", 25}})});
    auto* enemy = Get<EnemyManager>("Enemy");
    ASSERT_NE(enemy, nullptr);
    eng::Object* o = enemy->GetObject();
    // Reached as the heroes' bullets reach it: through the damage interface on the object.
    auto* target = o->GetComponent<IUndergoPlayerAttack>();
    // The cast yields the address of the interface part inside the enemy, so equality proves that
    // the lookup found this very component and not another one on the object.
    ASSERT_EQ(target, static_cast<IUndergoPlayerAttack*>(enemy));

    // Hit points go 10, 7, 4, 1, and the enemy stays active as long as any are left.
    for (int hp : {7, 4, 1}) {
        target->UndergoBulletPlayerAttack(3);
        EXPECT_EQ(enemy->HpEnemy(), hp);
        EXPECT_TRUE(o->ActiveSelf());
    }
    // Points and sound belong to the death, so three hits that do not kill must leave both
    // untouched.
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(SfxPlaying(kSoundDied), 0);
    // Taken before the killing hit, to compare with the place where the effect appears.
    const eng::Vec3 at = o->Position();

    target->UndergoBulletPlayerAttack(3);
    // 1 - 3 is stored as -2: the value is not clamped at zero.
    EXPECT_EQ(enemy->HpEnemy(), -2);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_FALSE(o->Removed());  // deactivated, never destroyed
    EXPECT_EQ(Points(), 25);
    EXPECT_EQ(SfxPlaying(kSoundDied), 1);
    std::vector<eng::Object*> effects = Roots(GetParam().effect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->Position(), at);

    // A fifth bullet in the same step finds it dead: nothing more happens.
    target->UndergoBulletPlayerAttack(3);
    // A hit that still counted would make this -5 and pay the points a second time.
    EXPECT_EQ(enemy->HpEnemy(), -2);
    EXPECT_EQ(Points(), 25);
    EXPECT_EQ(SfxPlaying(kSoundDied), 1);
    EXPECT_EQ(Roots(GetParam().effect).size(), 1u);

    // The effect plays out and removes itself; the enemy stays dead.
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_TRUE(Roots(GetParam().effect, false).empty());
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(Points(), 25);
}

// The last argument names each run after its kind. GoogleTest needs these names to be unique and
// free of punctuation, so a second row with the same kind would clash.
INSTANTIATE_TEST_SUITE_P(Kinds, EnemyHitTest,
                         ::testing::Values(Kind{"EnemyMoveLand", "EffectWalkerDied"},
                                           Kind{"EnemyFly", "EffectEnemyDied"},
                                           Kind{"EnemyHover", "EffectEnemyDied"}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(EnemyManagerTest, ABareEnemyHasTenHitPointsTenPointsAndDiesWithoutSoundOrEffect) {
    // Built from the bare component without a template, so the values checked below are the
    // component's own defaults.
    BuildScene({Json{
        {"name", "Bare"}, {"position", {5, 5}}, {"components", {{{"type", "EnemyManager"}}}}}});
    auto* enemy = Get<EnemyManager>("Bare");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->HpEnemy(), 10);
    EXPECT_EQ(enemy->Point(), 10);
    // An effect would add a root, while the dead enemy is only deactivated and keeps its place, so
    // an unchanged count means that no effect was created.
    const size_t roots = rt().ActiveScene()->Roots().size();
    // Three hits of 3 leave 1 of the 10 hit points; the fourth, below, brings them to -2.
    for (int i = 0; i < 3; ++i) enemy->UndergoBulletPlayerAttack(3);
    EXPECT_TRUE(enemy->GetObject()->ActiveSelf());
    enemy->UndergoBulletPlayerAttack(3);
    EXPECT_FALSE(enemy->GetObject()->ActiveSelf());
    EXPECT_EQ(Points(), 10);
    EXPECT_EQ(rt().ActiveScene()->Roots().size(), roots);  // no effect
    EXPECT_EQ(Get<eng::AudioSource>("SoundManager/Sfx 1")->IsPlaying(), false);
    // A missing sound or effect is a permitted setup and must not be logged as an error.
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(EnemyManagerTest, AHitThatLeavesExactlyZeroKills) {
    BuildScene({Enemy("EnemyFly", "Fly", {5, 5}, {{"hpEnemy", 10}, {"point", 5}})});
    auto* fly = Get<EnemyFly>("Fly");
    // 10 - 10 is exactly 0, the boundary case: a death test that waited for a negative value would
    // leave this fly alive.
    fly->UndergoBulletPlayerAttack(10);
    EXPECT_EQ(fly->HpEnemy(), 0);
    EXPECT_FALSE(fly->GetObject()->ActiveSelf());
    EXPECT_EQ(Points(), 5);
}

TEST_F(EnemyManagerTest, TheHerosBodyKillsThePlayerAndTheEnemyWhateverItsHitPoints) {
    // With 1000 hit points the walker could not be worn down by ordinary damage in this time, so
    // its death must come from the contact rule.
    StartLevel(CharacterHero::HeroBlue,
               {Enemy("EnemyMoveLand", "Walker", {4, 0.4f}, {{"hpEnemy", 1000}, {"point", 30}})});
    auto* walker = Get<EnemyMoveLand>("Walker");
    ASSERT_NE(walker, nullptr);
    // The limit of 150 steps, three seconds, keeps a hero that never arrives from hanging the
    // test; the assertion after it then reports the miss.
    for (int i = 0; i < 150 && walker->GetObject()->ActiveSelf(); ++i) Step();
    ASSERT_FALSE(walker->GetObject()->ActiveSelf()) << "the hero never reached the walker";
    EXPECT_EQ(Lives(), 2);
    EXPECT_FALSE(GameLevelManager::isPlayGame);  // the death is being played out
    EXPECT_EQ(walker->HpEnemy(), 1000);          // the hero's body damage plays no part
    EXPECT_EQ(Points(), 30);
    EXPECT_EQ(SfxPlaying(kSoundDied), 1);
    EXPECT_EQ(Roots("EffectWalkerDied").size(), 1u);
    EXPECT_TRUE(HeroObject()->GetComponent<eng::Animator>()->GetBool("isDied"));
}

TEST_F(EnemyManagerTest, AContactOutsidePlayStillKillsTheEnemyButCostsNoLife) {
    BuildScene({Enemy("EnemyHover", "Hover", {5, 3}, {{"point", 40}})});
    ASSERT_FALSE(GameLevelManager::isPlayGame);  // the level's start wait
    auto* hover = Get<EnemyHover>("Hover");
    // Called directly, since no hero is running yet. The enemy's death and its points do not
    // depend on play being under way, but the loss of a life does.
    hover->UndergoCollisionPlayerAttack(1);
    EXPECT_FALSE(hover->GetObject()->ActiveSelf());
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(Points(), 40);
    EXPECT_EQ(SfxPlaying(kSoundDied), 1);
}

TEST_F(EnemyManagerTest, AProtectedHeroRunsThroughAnEnemyAndNeitherIsHarmed) {
    StartLevel(CharacterHero::HeroBlue, {Enemy("EnemyMoveLand", "Walker", {4, 0.4f})});
    pm->StartUndying(10);
    auto* walker = Get<EnemyMoveLand>("Walker");
    // Reaching x = 7 takes the hero well beyond the walker's starting place at 4, so the two have
    // had their chance to touch.
    for (int i = 0; i < 150 && HeroObject()->Position().x < 7; ++i) Step();
    EXPECT_GT(HeroObject()->Position().x, 7);
    EXPECT_EQ(Lives(), 3);
    EXPECT_TRUE(walker->GetObject()->ActiveSelf());
    EXPECT_EQ(walker->HpEnemy(), 10);
    EXPECT_EQ(Points(), 0);
}

TEST_F(EnemyManagerTest, TheHerosBulletsWearAnEnemyDownAndKillIt) {
    // A speed of 0 keeps the fly in the line of fire, and 15 hit points need two bullets of 10:
    // 15, 5, -5.
    StartLevel(
        CharacterHero::HeroBlue,
        {Enemy("EnemyFly", "Fly", {9, 0.6f}, {{"hpEnemy", 15}, {"point", 20}, {"speedMove", 0}})});
    auto* fly = Get<EnemyFly>("Fly");
    PlayerControlManager::instance->EventButtonAttack();
    // Stops at the first change in hit points, so the check that follows sees the effect of a
    // single bullet.
    for (int i = 0; i < 60 && fly->HpEnemy() == 15; ++i) Step();
    EXPECT_EQ(fly->HpEnemy(), 5);  // one bullet of 10
    EXPECT_TRUE(fly->GetObject()->ActiveSelf());
    Step(10);  // the attack animation ends
    PlayerControlManager::instance->EventButtonAttack();
    for (int i = 0; i < 60 && fly->GetObject()->ActiveSelf(); ++i) Step();
    EXPECT_FALSE(fly->GetObject()->ActiveSelf());
    EXPECT_EQ(fly->HpEnemy(), -5);
    EXPECT_EQ(Points(), 20);
    EXPECT_EQ(Lives(), 3);  // shot down before the hero got there
    EXPECT_EQ(LevelState()->GetBullet(CharacterHero::HeroBlue), 3);
}

}  // namespace
}  // namespace enemytest
