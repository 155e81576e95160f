/*
 * Checks a boss that appears in slow motion, leaves one of three hazards behind and disappears,
 * giving normal speed back. PlayerAppear opens a cycle and drops the time scale to 0.25; the
 * handlers for the ends of its animations carry it on, and EventAnimationEndDisappear closes it.
 * Some tests let a level run until the hero crosses a line, while others call the handlers by hand
 * in a scene without a hero. The time scale and the boss instance are global, so every test reads
 * them directly, and hazards are found by name among the scene's roots.
 */
#include "BossTestSupport.h"
#include "game/bosses/EnemyFlyBossDuzidOrazo.h"
#include "game/bosses/TrapBossDuzidOrazo.h"
#include "game/traps/ElementMeteors.h"
#include "game/ui/level/DisplayGamePause.h"
#include "game/ui/level/DisplayShopGame.h"

namespace bosstest {
namespace {

class DuzidOrazoTest : public BossTest {
protected:
    // A trigger that reaches from 3 below the given point to 6 above it, so a hero running along
    // the floor cannot miss it. It names the object that marks where the boss shows up, so a level
    // with this line also needs a marker called "Appear".
    static Json Line(eng::Vec2 at) {
        return Json{
            {"name", "Line"},
            {"position", {at.x, at.y}},
            {"components",
             {{{"type", "EdgeCollider"}, {"isTrigger", true}, {"points", {{0, -3}, {0, 6}}}},
              {{"type", "PointCheckPlayerBossNinja"}, {"tfPointPlayerAppear", "Appear"}}}}};
    }
    // Builds a floor with its top at y = 0, from x = -20 to 40, and a boss high above it. Nothing
    // here starts a cycle: the test does so by calling PlayerAppear.
    BossDuzidOrazo* StillScene() {
        BuildScene(
            {Block("Ground", {10, -0.5f}, {60, 1}), Boss("BossDuzidOrazo", "Boss", {0, 20})});
        return BossDuzidOrazo::instance.Get();
    }
};

TEST_F(DuzidOrazoTest, CrossingALineSlowsTheGameUntilTheDisappearanceOnce) {
    StartLevel(CharacterHero::HeroBlue,
               {Line({4, 0}), Marker("Appear", {10, 2}), Boss("BossDuzidOrazo", "Boss", {0, 20})});
    // A fatal failure inside a helper only leaves that helper, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    eng::Object* boss = Find("Boss");
    // RunUntil also comes back when its time is up, so the outcome is checked again after each
    // wait.
    RunUntil([] { return eng::Time::timeScale != 1; }, 3);
    EXPECT_EQ(eng::Time::timeScale, 0.25f);
    EXPECT_EQ(boss->Position(), eng::Vec3(10, 2, 0));
    EXPECT_TRUE(Param(boss, "isAppear"));
    RunUntil([] { return eng::Time::timeScale == 1; }, 5);
    EXPECT_EQ(eng::Time::timeScale, 1);
    EXPECT_FALSE(Param(boss, "isAppear"));
    // It left one of its three hazards behind.
    EXPECT_EQ(Roots("MeteorShowerBossDuzidOrazo").size() + Roots("EnemyFlyBossDuzidOrazo").size() +
                  Roots("TrapBossDuzidOrazo").size(),
              1u);
    // Crossing the line again, with a live hero in play, does nothing. The hazards left behind
    // go first, and a hero they killed is revived before it runs back over the line.
    for (const char* kind :
         {"MeteorShowerBossDuzidOrazo", "EnemyFlyBossDuzidOrazo", "TrapBossDuzidOrazo"})
        for (eng::Object* o : Roots(kind)) o->SetActive(false);
    RunUntil([] { return GameLevelManager::isPlayGame; }, 3);
    ASSERT_TRUE(GameLevelManager::isPlayGame);
    // Counted after any revival, so a life lost on the second run would show.
    const int lives = Lives();
    // Back to x = 2, short of the line at x = 4; reaching x = 6 then proves that it was crossed
    // again.
    HeroObject()->SetPosition(eng::Vec3(2, 1, 0));
    RunUntil([&] { return HeroObject()->Position().x > 6; }, 3);
    EXPECT_GT(HeroObject()->Position().x, 6) << "the hero ran over the line again";
    EXPECT_TRUE(GameLevelManager::isPlayGame);
    EXPECT_EQ(Lives(), lives);
    EXPECT_EQ(eng::Time::timeScale, 1);
    EXPECT_FALSE(Param(boss, "isAppear"));
}

// With a line and its marker but no boss in the level, the time scale must stay as it is.
TEST_F(DuzidOrazoTest, ALineWithoutABossDoesNothing) {
    StartLevel(CharacterHero::HeroBlue, {Line({4, 0}), Marker("Appear", {10, 2})});
    ASSERT_FALSE(HasFatalFailure());
    Run(2);
    EXPECT_EQ(eng::Time::timeScale, 1);
}

TEST_F(DuzidOrazoTest, TheThreeAttacksComeWithEqualChance) {
    BossDuzidOrazo* boss = StillScene();
    eng::Object* o = boss->GetObject();
    auto* animator = o->GetComponent<eng::Animator>();
    int counts[3] = {0, 0, 0};
    const char* params[3] = {"isKillHitTheGround", "isKillDropEnemy", "isKillDropTrap"};
    const int draws = 600;
    // Only the draw matters here, so the handler is called over and over without opening a cycle.
    for (int i = 0; i < draws; ++i) {
        boss->EventAnimationEndAppear();
        for (int k = 0; k < 3; ++k) {
            if (animator->GetBool(params[k])) ++counts[k];
            // Each flag is cleared after counting, or the next draw would count it again.
            animator->SetBool(params[k], false);
        }
    }
    EXPECT_EQ(counts[0] + counts[1] + counts[2], draws);
    // About 200 are expected for each. The standard deviation is sqrt(600 * 1/3 * 2/3), about
    // 11.5, so a margin of 45 is nearly four of them and a fair draw hardly ever fails.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(counts[k], draws / 3, 45) << params[k];
}

TEST_F(DuzidOrazoTest, GroundHitLeavesAShowerFiveUnitsAboveWhoseMeteorsFallAtOnce) {
    BossDuzidOrazo* boss = StillScene();
    boss->PlayerAppear({8, 1});
    boss->EventAnimationEndHitTheGround();
    auto showers = Roots("MeteorShowerBossDuzidOrazo");
    ASSERT_EQ(showers.size(), 1u);
    // The boss appeared at y = 1, and 1 + 5 = 6.
    EXPECT_EQ(showers[0]->Position(), eng::Vec3(8, 6, 0));
    Step();
    const auto& meteors = showers[0]->Children();
    ASSERT_EQ(meteors.size(), 6u);  // the shipped shower
    for (auto& m : meteors) {
        auto* e = m->GetComponent<ElementMeteors>();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsAction());
        EXPECT_EQ(e->DirectionFly(), eng::Vec2(0, -1));
        EXPECT_GE(e->SpeedMove(), 2);
        EXPECT_LE(e->SpeedMove(), 4);
        // Within the 6 x 6 square, less what one step of falling took.
        EXPECT_LE(std::fabs(m->Position().x - 8), 3);
        EXPECT_LE(m->Position().y, 9);
        // The square around (8, 6) ends at y = 3. The fastest meteor falls 4 * kStep in the one
        // step taken, and 0.001 allows for rounding.
        EXPECT_GE(m->Position().y, 3 - 4 * kStep - 0.001f);
    }
}

// The trap starts at the boss's attack point, sinks until its box meets the floor and then counts
// as no longer moving.
TEST_F(DuzidOrazoTest, DroppedTrapSinksOntoTheFloorStaysAndFallsToEnoughDamage) {
    BossDuzidOrazo* boss = StillScene();
    boss->PlayerAppear({8, 4});
    boss->EventAnimationEndDropTrap();
    EXPECT_FALSE(Param(boss->GetObject(), "isKillDropTrap"));
    auto traps = Roots("TrapBossDuzidOrazo");
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0]->Position(), Find("Boss/PointAttack")->Position());
    auto* trap = traps[0]->GetComponent<TrapBossDuzidOrazo>();
    boss->EventAnimationEndDisappear();  // normal speed again
    Step();
    EXPECT_TRUE(trap->IsActionMove());
    RunUntil([&] { return !trap->IsActionMove(); }, 5);
    EXPECT_FALSE(trap->IsActionMove());
    const float rest = traps[0]->Position().y;
    // Half of the box is 0.45, so a centre a little lower means that it stopped once it overlapped
    // the floor, at most 0.15 deep.
    EXPECT_LT(rest, 0.45f);  // its 0.9 box overlaps the floor's top at 0
    EXPECT_GT(rest, 0.3f);
    Run(1);
    EXPECT_EQ(traps[0]->Position().y, rest);
    // One hit of 6 leaves it standing and a second, 12 in all, brings it down.
    trap->UndergoBulletPlayerAttack(6);
    EXPECT_TRUE(traps[0]->ActiveSelf());
    trap->UndergoBulletPlayerAttack(6);
    EXPECT_FALSE(traps[0]->ActiveSelf());
}

TEST_F(DuzidOrazoTest, ATrapDroppedOverAGapGoesAwayBelowTheCamerasLowerLimit) {
    // The floor ends at x = 300; the camera shows nothing below y = -10.
    StartLevel(CharacterHero::HeroBlue, {Boss("BossDuzidOrazo", "Boss", {0, 20})});
    ASSERT_FALSE(HasFatalFailure());
    BossDuzidOrazo* boss = BossDuzidOrazo::instance.Get();
    ASSERT_NE(boss, nullptr);
    // 100 units past the floor's end, so nothing can stop the trap as it sinks.
    boss->PlayerAppear({400, 4});
    boss->EventAnimationEndDropTrap();
    boss->EventAnimationEndDisappear();
    auto traps = Roots("TrapBossDuzidOrazo");
    ASSERT_EQ(traps.size(), 1u);
    eng::Object* trap = traps[0];
    auto* sinking = trap->GetComponent<TrapBossDuzidOrazo>();
    RunUntil([&] { return !trap->ActiveSelf(); }, 20);
    EXPECT_FALSE(trap->ActiveSelf()) << "still sinking at y " << trap->Position().y;
    EXPECT_FALSE(sinking->IsActionMove());
    // Gone once wholly out of sight: its 0.9 box's top just below the limit.
    EXPECT_LT(trap->Position().y + 0.45f, -10);
    EXPECT_GT(trap->Position().y + 0.45f, -10.1f);
}

TEST_F(DuzidOrazoTest, DroppedEnemyIsWorthTenPointsAndTakesTenDamage) {
    BossDuzidOrazo* boss = StillScene();
    boss->PlayerAppear({8, 2});
    boss->EventAniamtionEndKillDropEnemy();
    auto enemies = Roots("EnemyFlyBossDuzidOrazo");
    ASSERT_EQ(enemies.size(), 1u);
    auto* enemy = enemies[0]->GetComponent<EnemyFlyBossDuzidOrazo>();
    EXPECT_EQ(enemy->HpEnemy(), 10);
    const int before = Points();
    // 9 of its 10 health leaves it alive with 1; the next point of damage finishes it and pays
    // out.
    enemy->UndergoBulletPlayerAttack(9);
    EXPECT_TRUE(enemies[0]->ActiveSelf());
    enemy->UndergoBulletPlayerAttack(1);
    EXPECT_FALSE(enemies[0]->ActiveSelf());
    EXPECT_EQ(Points(), before + 10);
}

// The ends of all three attacks are called within one cycle, though a draw picks just one, to show
// that none of them gives the speed back early.
TEST_F(DuzidOrazoTest, TimeScaleBackToOneOnlyAtTheEndOfTheDisappearance) {
    BossDuzidOrazo* boss = StillScene();
    boss->PlayerAppear({8, 2});
    boss->EventAnimationEndAppear();
    boss->EventAnimationEndHitTheGround();
    boss->EventAniamtionEndKillDropEnemy();
    boss->EventAnimationEndDropTrap();
    EXPECT_EQ(eng::Time::timeScale, 0.25f);
    boss->EventAnimationEndDisappear();
    EXPECT_EQ(eng::Time::timeScale, 1);
    EXPECT_FALSE(Param(boss->GetObject(), "isAppear"));
}

TEST_F(DuzidOrazoTest, PauseOrShopDuringTheCycleGiveBackTheSlowMotion) {
    BossDuzidOrazo* boss = StillScene();
    eng::Object* screens = rt().CreateObject("Screens");
    auto* pause = screens->AddComponent<DisplayGamePause>();
    auto* shop = screens->AddComponent<DisplayShopGame>();
    boss->PlayerAppear({8, 2});
    ASSERT_EQ(eng::Time::timeScale, 0.25f);
    pause->OnDisplayGamePause();
    // The second call finds the scale already at 0. Were that remembered, closing the screen would
    // leave the game frozen.
    pause->OnDisplayGamePause();  // asked twice, it still knows the scale it stopped
    EXPECT_EQ(eng::Time::timeScale, 0);
    pause->OffDisplayGamePause();
    EXPECT_EQ(eng::Time::timeScale, 0.25f);
    shop->OnDisplayShopGame();
    EXPECT_EQ(eng::Time::timeScale, 0);
    shop->OffDisplayShopGame();
    EXPECT_EQ(eng::Time::timeScale, 0.25f);
    boss->EventAnimationEndDisappear();
    EXPECT_EQ(eng::Time::timeScale, 1);
    // Outside a cycle the screens give back normal speed.
    pause->OnDisplayGamePause();
    pause->OffDisplayGamePause();
    EXPECT_EQ(eng::Time::timeScale, 1);
}

// No handler ends this cycle: the level goes away first, and the scale must come back without
// EventAnimationEndDisappear.
TEST_F(DuzidOrazoTest, LeavingTheLevelMidCycleBringsNormalSpeedBack) {
    BossDuzidOrazo* boss = StillScene();
    boss->PlayerAppear({8, 2});
    ASSERT_EQ(eng::Time::timeScale, 0.25f);
    // Home, retry and next all replace the level's scene by another.
    std::shared_ptr<eng::SceneLoad> load = rt().LoadSceneAsync("Test Level");
    // Loading needs steps to go on. The limit of 200 turns a load that never ends into a failure
    // instead of a hang.
    for (int i = 0; i < 200 && !load->IsDone(); ++i) Step();
    ASSERT_TRUE(load->IsDone());
    // From here on the local boss pointer must not be used.
    EXPECT_EQ(BossDuzidOrazo::instance.Get(), nullptr) << "the boss went with its level";
    EXPECT_EQ(eng::Time::timeScale, 1);
}

}  // namespace
}  // namespace bosstest
