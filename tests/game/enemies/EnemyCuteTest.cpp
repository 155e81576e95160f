// The harmless creature: a touch pays its points once and the player lives; a shot takes its
// points away; either way its animation ends by hiding it.
#include "game/enemies/EnemyTestSupport.h"

namespace enemytest {
namespace {

class EnemyCuteTest : public EnemyTest {
protected:
    static constexpr const char* kSoundFunny = "audio/sfx/coin.wav";  // the template's

    void Find(const std::string& name) {
        cute = Get<EnemyCute>(name);
        ASSERT_NE(cute, nullptr);
    }
    eng::Object* Obj() const { return cute->GetObject(); }
    eng::Animator* Anim() const { return Obj()->GetComponent<eng::Animator>(); }
    bool ColliderOn() const { return Obj()->GetComponent<eng::Collider>()->Enabled(); }
    /// Frames until the creature hides itself; the seconds that took.
    float RunUntilHidden(float limit = 3) {
        float t = 0;
        for (; t < limit && Obj()->ActiveSelf(); t += kStep) Step();
        return t;
    }

    EnemyCute* cute = nullptr;
};

TEST_F(EnemyCuteTest, TheHerosTouchPaysItsPointsOnceAndThePlayerLives) {
    StartLevel(CharacterHero::HeroBlue, {Enemy("EnemyCute", "Cute", {4, 0.45f}, {{"point", 50}})});
    Find("Cute");
    EXPECT_TRUE(cute->IsOnceAction());
    for (int i = 0; i < 150 && Points() == 0; ++i) Step();
    EXPECT_EQ(Points(), 50);
    EXPECT_EQ(Lives(), 3);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
    EXPECT_FALSE(cute->IsOnceAction());
    EXPECT_FALSE(ColliderOn());
    EXPECT_TRUE(Anim()->GetBool("isFunny"));
    EXPECT_FALSE(Anim()->GetBool("isDied"));
    EXPECT_EQ(SfxPlaying(kSoundFunny), 1);
    EXPECT_EQ(SfxPlaying(kSoundDied), 0);
    EXPECT_TRUE(Roots("EffectEnemyDied").empty());

    // A second touch pays nothing.
    cute->UndergoCollisionPlayerAttack(1);
    EXPECT_EQ(Points(), 50);
    // Still there while the happy clip plays; its end hides it.
    EXPECT_TRUE(Obj()->ActiveSelf());
    Step();
    EXPECT_TRUE(Anim()->IsInState("Funny"));
    const float shown = RunUntilHidden();
    EXPECT_FALSE(Obj()->ActiveSelf());
    EXPECT_FALSE(Obj()->Removed());
    EXPECT_NEAR(shown, 0.8f, 0.05f);
    EXPECT_EQ(Points(), 50);
    EXPECT_EQ(Lives(), 3);
}

TEST_F(EnemyCuteTest, AShotTakesItsPointsAndTheScoreStopsAtZero) {
    BuildScene({Enemy("EnemyCute", "Cute", {5, 3}, {{"point", 50}}),
                Enemy("EnemyCute", "Cute 2", {8, 3}, {{"point", 50}})});
    Find("Cute");
    LevelState()->PlussPoint(30);
    const eng::Vec3 at = Obj()->Position();
    cute->UndergoBulletPlayerAttack(1);  // any damage: one bullet is enough
    EXPECT_EQ(Points(), 0);
    EXPECT_FALSE(ColliderOn());
    EXPECT_TRUE(Anim()->GetBool("isDied"));
    EXPECT_EQ(SfxPlaying(kSoundDied), 1);
    ASSERT_EQ(Roots("EffectEnemyDied").size(), 1u);
    EXPECT_EQ(Roots("EffectEnemyDied")[0]->Position(), at);
    EXPECT_TRUE(Obj()->ActiveSelf());  // until its clip ends
    EXPECT_EQ(cute->HpEnemy(), 10);    // hit points play no part
    Step();
    EXPECT_TRUE(Anim()->IsInState("Died"));
    EXPECT_NEAR(RunUntilHidden(), 0.6f, 0.05f);
    EXPECT_FALSE(Obj()->ActiveSelf());

    // With more points than it is worth, it takes exactly its value.
    Find("Cute 2");
    LevelState()->PlussPoint(80);
    cute->UndergoBulletPlayerAttack(10);
    EXPECT_EQ(Points(), 30);
}

TEST_F(EnemyCuteTest, AHerosBulletCostsItsPoints) {
    StartLevel(CharacterHero::HeroBlue, {Enemy("EnemyCute", "Cute", {9, 0.6f}, {{"point", 20}})});
    Find("Cute");
    LevelState()->PlussPoint(100);
    PlayerControlManager::instance->EventButtonAttack();
    for (int i = 0; i < 60 && ColliderOn(); ++i) Step();
    EXPECT_EQ(Points(), 80);
    EXPECT_TRUE(Anim()->GetBool("isDied"));
    EXPECT_EQ(Lives(), 3);
    // The hero then runs through the dying creature: its collider is off, nothing more.
    Step(100);
    EXPECT_EQ(Points(), 80);
    EXPECT_FALSE(Obj()->ActiveSelf());
}

}  // namespace
}  // namespace enemytest
