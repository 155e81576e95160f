// The built-in player on small levels: when it jumps, flaps, switches gravity or hero, when it
// shoots, and that everything it does goes through the on-screen buttons.
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/GameManager.h"
#include "players/AutoPlayTestSupport.h"
#include "players/FlyModel.h"
#include "players/RunModel.h"

namespace autoplaytest {
namespace {

using Outcome = LevelResult::Outcome;

// Records the hero's x whenever the player put a touch on the button bound to operation.
struct TapLog {
    explicit TapLog(std::string op) : operation(std::move(op)) {}
    std::string operation;
    int seen = 0;
    std::vector<float> xs;
    void Look(const AutoPlayer& p, const eng::Object* hero) {
        const int n = p.GetFinger().TapsOn(operation);
        for (; seen < n; ++seen) xs.push_back(hero->Position().x);
    }
};

TEST_F(AutoPlayTest, TheBlueRunnerJumpsAGapAtItsEdge) {
    BuildLevel({Slab("Near", -14, 20), Slab("Far", 22.5f, 60)}, 40);
    StartAs(CharacterHero::HeroBlue);
    TapLog jumps{"EventButtonJump"};
    float lowest = 0;
    Play(30, [&] {
        jumps.Look(player, Hero());
        lowest = std::min(lowest, Hero()->Position().y);
    });
    ASSERT_TRUE(player.Done());
    ASSERT_EQ(player.Results().size(), 1u);
    EXPECT_EQ(player.Results()[0].outcome, Outcome::Finished);
    // One jump, taken in the last stretch of floor before the edge at x 20.
    ASSERT_EQ(jumps.xs.size(), 1u);
    EXPECT_GT(jumps.xs[0], 19.2f);
    EXPECT_LE(jumps.xs[0], 20.0f);
    EXPECT_GT(lowest, kFloorTop) << "it never dropped into the gap";
    EXPECT_EQ(HeroKind(), CharacterHero::HeroBlue);
}

TEST_F(AutoPlayTest, TheRedFlyerFlapsOverAGapButNotOverTheFloor) {
    BuildLevel({Slab("Near", -14, 20), Slab("Far", 26, 60)}, 45);
    StartAs(CharacterHero::HeroRed);
    TapLog flaps{"EventButtonJump"};
    float lowestOverGap = 10;
    Play(30, [&] {
        flaps.Look(player, Hero());
        const float x = Hero()->Position().x;
        if (x > 20 && x < 26) lowestOverGap = std::min(lowestOverGap, Hero()->Position().y);
    });
    ASSERT_EQ(player.Results().size(), 1u);
    EXPECT_EQ(player.Results()[0].outcome, Outcome::Finished);
    // Hovering over the floor needs no flap (a first one may lift it off the start); the gap
    // does.
    int overFloor = 0, nearGap = 0;
    for (float x : flaps.xs) {
        overFloor += x > 3 && x < 15;
        nearGap += x >= 15 && x < 26;
    }
    EXPECT_EQ(overFloor, 0);
    EXPECT_GE(nearGap, 1);
    EXPECT_GT(lowestOverGap, kFloorTop + 0.45f) << "it stayed above the far floor's top";
    EXPECT_EQ(HeroKind(), CharacterHero::HeroRed);
}

TEST_F(AutoPlayTest, TheGreenRunnerTakesTheCeilingOverAGap) {
    BuildLevel({Slab("Near", -14, 20), Slab("Far", 30, 60), Slab("Ceiling", -14, 60, 5.5f)}, 45);
    StartAs(CharacterHero::HeroGreen);
    TapLog flips{"EventButtonJump"};
    Play(30, [&] { flips.Look(player, Hero()); });
    ASSERT_EQ(player.Results().size(), 1u);
    EXPECT_EQ(player.Results()[0].outcome, Outcome::Finished);
    ASSERT_EQ(flips.xs.size(), 1u);
    EXPECT_GT(flips.xs[0], 17);
    EXPECT_LE(flips.xs[0], 20);
    EXPECT_EQ(HeroKind(), CharacterHero::HeroGreen);
    EXPECT_LT(Hero()->GetComponent<eng::Rigidbody>()->GravityScale(), 0) << "on the ceiling";
}

// A gap wider than a runner's jump, and no ceiling to run along: the runner hands over to the
// flyer in time.
class TooWideForARunner : public AutoPlayTest,
                          public ::testing::WithParamInterface<CharacterHero> {};

TEST_P(TooWideForARunner, SwitchesToTheFlyer) {
    BuildLevel({Slab("Near", -14, 20), Slab("Far", 26, 60)}, 45);
    StartAs(GetParam());
    TapLog switches{"EventButtonSelectionHeroRed"};
    Play(30, [&] { switches.Look(player, Hero()); });
    ASSERT_EQ(player.Results().size(), 1u);
    EXPECT_EQ(player.Results()[0].outcome, Outcome::Finished);
    EXPECT_EQ(player.Results()[0].lives, 3);
    ASSERT_GE(switches.xs.size(), 1u);
    EXPECT_LT(switches.xs[0], 20) << "switched while still on the floor";
    EXPECT_EQ(HeroKind(), CharacterHero::HeroRed);
}

INSTANTIATE_TEST_SUITE_P(Runners, TooWideForARunner,
                         ::testing::Values(CharacterHero::HeroBlue, CharacterHero::HeroGreen));

TEST_F(AutoPlayTest, ShootsAWalkerInItsWay) {
    BuildLevel({Slab("Floor", -14, 60),
                Template("templates/enemies/EnemyMoveLand.json", 16, kFloorTop + 0.4f)},
               30);
    StartAs(CharacterHero::HeroBlue);
    const int stock = GameManager::instance->GetBullet(CharacterHero::HeroBlue);
    ASSERT_GT(stock, 0);
    Play(30);
    ASSERT_EQ(player.Results().size(), 1u);
    const LevelResult& r = player.Results()[0];
    EXPECT_EQ(r.outcome, Outcome::Finished);
    EXPECT_EQ(r.lives, 3);
    EXPECT_EQ(r.points, 10) << "the walker's points";
    EXPECT_GE(player.GetFinger().TapsOn("EventButtonAttack"), 1);
    EXPECT_LT(GameManager::instance->GetBullet(CharacterHero::HeroBlue), stock);
}

TEST_F(AutoPlayTest, FiresNoMoreBulletsThanAWalkerTakes) {
    BuildLevel({Slab("Floor", -14, 60),
                Template("templates/enemies/EnemyMoveLand.json", 20, kFloorTop + 0.4f)},
               34);
    StartAs(CharacterHero::HeroBlue);
    const int stock = GameManager::instance->GetBullet(CharacterHero::HeroBlue);
    Play(30);
    ASSERT_EQ(player.Results().size(), 1u);
    EXPECT_EQ(player.Results()[0].points, 10);
    EXPECT_EQ(GameManager::instance->GetBullet(CharacterHero::HeroBlue), stock - 1)
        << "one bullet takes a walker's 10 hit points";
}

// The harmless creature pays for a touch and costs its points when shot; a bullet meant for the
// walker behind it would burst on it first.
TEST_F(AutoPlayTest, TouchesTheHarmlessCreatureAndNeverShootsThroughIt) {
    BuildLevel(
        {Slab("Floor", -14, 60), Template("templates/enemies/EnemyCute.json", 14, kFloorTop + 0.4f),
         Template("templates/enemies/EnemyMoveLand.json", 19, kFloorTop + 0.4f)},
        34);
    StartAs(CharacterHero::HeroBlue);
    Play(30);
    ASSERT_EQ(player.Results().size(), 1u);
    const LevelResult& r = player.Results()[0];
    EXPECT_EQ(r.outcome, Outcome::Finished);
    EXPECT_EQ(r.points, 60) << "the creature's 50 and the walker's 10";
    EXPECT_EQ(r.lives, 3);
}

// A boss bullet eats the heroes' bullets without harm: it is jumped, never shot.
TEST_F(AutoPlayTest, JumpsABossBulletAndWastesNoBulletOnIt) {
    BuildLevel({Slab("Floor", -14, 60),
                Template("templates/bosses/RuvizBullet_3.json", 18, kFloorTop + 0.45f)},
               34);
    StartAs(CharacterHero::HeroBlue);
    const int stock = GameManager::instance->GetBullet(CharacterHero::HeroBlue);
    Play(30);
    ASSERT_EQ(player.Results().size(), 1u);
    EXPECT_EQ(player.Results()[0].outcome, Outcome::Finished);
    EXPECT_EQ(player.Results()[0].lives, 3);
    EXPECT_EQ(player.GetFinger().TapsOn("EventButtonAttack"), 0);
    EXPECT_EQ(GameManager::instance->GetBullet(CharacterHero::HeroBlue), stock);
}

TEST_F(AutoPlayTest, JumpsForCoinsWithinReach) {
    BuildLevel(CoinsOverhead(), 30);
    StartAs(CharacterHero::HeroBlue);
    const int coins = GameManager::instance->gameData.coin;
    Play(30);
    ASSERT_EQ(player.Results().size(), 1u);
    EXPECT_EQ(player.Results()[0].lives, 3);
    EXPECT_GE(player.GetFinger().TapsOn("EventButtonJump"), 1);
    EXPECT_GE(GameManager::instance->gameData.coin, coins + 2) << "most of the coins overhead";
}

// The pilot skips trying a leap for goods when no leap can reach enough of them: the bound
// must hold for every leap the model can make.
TEST_F(AutoPlayTest, NoLeapTakesMoreThanTheReachableWorth) {
    BuildLevel(CoinsOverhead(), 30);
    StartAs(CharacterHero::HeroBlue);
    float bestGain = 0;
    Play(6, [&] {
        const LevelSight& sight = player.Sight();
        const HeroView& h = sight.Hero();
        if (!h.present || h.kind != CharacterHero::HeroBlue) return;
        const RunBody body = RunBody::Of(h);
        const RunModel model(sight);
        for (float at : {0.02f, 0.1f, 0.25f, 0.5f, 0.9f}) {
            const float horizon = at + HeroPilot::kRunLook;
            const RunResult r = model.Run(body, Leap::Jump, at, h.jumpSpeed, horizon);
            ASSERT_LE(r.gain, model.ReachableWorth(body, horizon)) << "leap at " << at;
            bestGain = std::max(bestGain, r.gain);
        }
    });
    EXPECT_GT(bestGain, 0) << "some leap reaches the coins";
}

// The pilot keeps its models from frame to frame: one set up again for a new look must answer
// as a new one does, whatever it was asked before.
TEST_F(AutoPlayTest, AModelSetUpAgainAnswersAsANewOne) {
    BuildLevel(
        {Slab("Floor", -14, 60), Template("templates/pickups/ItemsCoin.json", 5, kFloorTop + 1.8f),
         Template("templates/traps/TrapRotation.json", 7, kFloorTop + 0.6f)},
        30);
    StartAs(CharacterHero::HeroBlue);
    RunModel runs;
    FlyModel flights;
    int frame = 0, hurt = 0;
    Play(3, [&] {
        const LevelSight& sight = player.Sight();
        const HeroView& h = sight.Hero();
        if (!h.present) return;
        // Every other frame what is in the way counts as about to be shot.
        const bool ignoreAll = ++frame % 2 == 0;
        auto ignore = [ignoreAll](const Thing&) { return ignoreAll; };
        RunBody body = RunBody::At(h.box);
        body.speed = h.runSpeed;
        body.target = h.runTarget;
        body.gravity = h.gravity;
        runs.Reset(sight, ignore);
        const RunModel fresh(sight, ignore);
        for (float at : {0.05f, 0.4f}) {
            const RunResult a = runs.Run(body, Leap::Jump, at, 8, at + 1);
            const RunResult b = fresh.Run(body, Leap::Jump, at, 8, at + 1);
            ASSERT_EQ(a.outcome, b.outcome) << "frame " << frame;
            ASSERT_EQ(a.time, b.time);
            ASSERT_EQ(a.gain, b.gain);
            hurt += a.outcome == RunOutcome::Hurt;
        }
        FlyState state;
        state.bullets = frame % 3;
        flights.Reset(sight, state);
        const FlyModel newFlight(sight, state);
        for (float flapAt : {-1.0f, 0.1f, 0.5f}) {
            float troubleA = 0, troubleB = 0;
            ASSERT_EQ(flights.Score(flapAt, std::nanf(""), troubleA),
                      newFlight.Score(flapAt, std::nanf(""), troubleB));
            ASSERT_EQ(troubleA, troubleB);
        }
    });
    EXPECT_GT(hurt, 0) << "some runs meet the trap";
}

// A run that leaps goes as the run without a leap until it leaps, and the model keeps what it
// found of that: a run must answer the same whatever was asked before it.
TEST_F(AutoPlayTest, ARunAnswersTheSameWhateverWasAskedBefore) {
    std::vector<Json> pieces{Slab("Near", -14, 9), Slab("Far", 12, 60)};
    for (int i = 0; i < 3; ++i)
        pieces.push_back(
            Template("templates/pickups/ItemsCoin.json", 6.0f + 0.6f * i, kFloorTop + 1.8f));
    BuildLevel(pieces, 40);
    StartAs(CharacterHero::HeroBlue);
    const std::vector<float> ats{0.05f, 0.3f, 0.7f, 1.1f};
    int compared = 0, fell = 0, gained = 0;
    Play(3, [&] {
        const LevelSight& sight = player.Sight();
        const HeroView& h = sight.Hero();
        if (!h.present || h.kind != CharacterHero::HeroBlue) return;
        const RunBody body = RunBody::Of(h);
        // One model asks the run without a leap first, the other last and the leaps in the
        // other order.
        const RunModel first(sight), last(sight);
        const RunResult onFirst = first.Run(body, Leap::None, 0, h.jumpSpeed, 2.5f);
        std::vector<RunResult> byFirst, byLast(ats.size());
        for (float at : ats)
            byFirst.push_back(first.Run(body, Leap::Jump, at, h.jumpSpeed, at + 1.3f));
        for (size_t k = ats.size(); k-- > 0;)
            byLast[k] = last.Run(body, Leap::Jump, ats[k], h.jumpSpeed, ats[k] + 1.3f);
        const RunResult onLast = last.Run(body, Leap::None, 0, h.jumpSpeed, 2.5f);
        ASSERT_EQ(onFirst.outcome, onLast.outcome);
        ASSERT_EQ(onFirst.time, onLast.time);
        ASSERT_EQ(onFirst.gain, onLast.gain);
        for (size_t k = 0; k < ats.size(); ++k) {
            ASSERT_EQ(byFirst[k].outcome, byLast[k].outcome) << "leap at " << ats[k];
            ASSERT_EQ(byFirst[k].time, byLast[k].time) << "leap at " << ats[k];
            ASSERT_EQ(byFirst[k].gain, byLast[k].gain) << "leap at " << ats[k];
            gained += byFirst[k].gain > 0;
        }
        // Leaps at two moments within one step go the same way but to their own horizons;
        // a weaker jump goes its own way.
        for (const auto& [at, speed] : {std::pair{0.301f, h.jumpSpeed},
                                        {0.309f, h.jumpSpeed},
                                        {0.305f, h.jumpSpeed * 0.5f}}) {
            const RunResult asked = first.Run(body, Leap::Jump, at, speed, at + 1.3f);
            const RunResult alone = RunModel(sight).Run(body, Leap::Jump, at, speed, at + 1.3f);
            ASSERT_EQ(asked.outcome, alone.outcome) << "leap at " << at;
            ASSERT_EQ(asked.time, alone.time) << "leap at " << at;
            ASSERT_EQ(asked.gain, alone.gain) << "leap at " << at;
        }
        fell += onFirst.outcome == RunOutcome::Fell;
        ++compared;
    });
    EXPECT_GT(compared, 0);
    EXPECT_GT(fell, 0) << "some runs drop into the gap";
    EXPECT_GT(gained, 0) << "some leaps take coins";
}

// A model set up again for the same look keeps what it worked out, but only while what it
// leaves out and the flyer's state stay the same.
TEST_F(AutoPlayTest, AModelKeptForTheSameLookFollowsWhatItIsToldAnew) {
    BuildLevel({Slab("Floor", -14, 60),
                Template("templates/traps/TrapRotation.json", 7, kFloorTop + 0.6f)},
               30);
    StartAs(CharacterHero::HeroBlue);
    RunModel runs;
    bool checked = false;
    Play(3, [&] {
        const LevelSight& sight = player.Sight();
        const HeroView& h = sight.Hero();
        if (checked || !h.present) return;
        const RunBody body = RunBody::Of(h);
        runs.Reset(sight);
        if (runs.Run(body, Leap::None, 0, 8, 1.3f).outcome != RunOutcome::Hurt) return;
        runs.Reset(sight, [](const Thing&) { return true; });
        EXPECT_NE(runs.Run(body, Leap::None, 0, 8, 1.3f).outcome, RunOutcome::Hurt)
            << "the trap is left out";
        runs.Reset(sight);
        EXPECT_EQ(runs.Run(body, Leap::None, 0, 8, 1.3f).outcome, RunOutcome::Hurt)
            << "and counts again";
        checked = true;
    });
    EXPECT_TRUE(checked) << "some run meets the trap";
}

TEST_F(AutoPlayTest, AFlightKeptForTheSameLookFollowsANewState) {
    BuildLevel({Slab("Near", -14, 4), Slab("Far", 40, 60)}, 50);
    StartAs(CharacterHero::HeroRed);
    FlyModel flights;
    int checked = 0;
    Play(3, [&] {
        const LevelSight& sight = player.Sight();
        if (checked > 0 || !sight.Hero().present || sight.Hero().box.x < 1) return;
        FlyState unknown;  // no ground seen: the gap ahead is no trouble
        FlyState ground = unknown;
        ground.hasGround = true;
        ground.groundTop = sight.Hero().box.y + 5;  // far above: over the gap it is too low
        float before = 0, after = 0, fresh = 0;
        flights.Reset(sight, unknown);
        flights.Score(-1, std::nanf(""), before);
        flights.Reset(sight, ground);
        flights.Score(-1, std::nanf(""), after);
        FlyModel(sight, ground).Score(-1, std::nanf(""), fresh);
        EXPECT_GT(after, before) << "the new state counts";
        EXPECT_EQ(after, fresh);
        ++checked;
    });
    EXPECT_EQ(checked, 1) << "the flyer came near the gap";
}

// The flyer's line passes over a walker: it hands over to a runner, whose line meets it.
TEST_F(AutoPlayTest, TheFlyerHandsOverToARunnerForAWalker) {
    BuildLevel({Slab("Floor", -14, 60),
                Template("templates/enemies/EnemyMoveLand.json", 24, kFloorTop + 0.4f)},
               38);
    StartAs(CharacterHero::HeroRed);
    Play(30);
    ASSERT_EQ(player.Results().size(), 1u);
    const LevelResult& r = player.Results()[0];
    EXPECT_EQ(r.outcome, Outcome::Finished);
    EXPECT_EQ(r.points, 10) << "the walker shot";
    EXPECT_EQ(r.lives, 3);
    EXPECT_GE(player.GetFinger().TapsOn("EventButtonSelectionHeroBlue") +
                  player.GetFinger().TapsOn("EventButtonSelectionHeroGreen"),
              1);
}

TEST_F(AutoPlayTest, KeepsItsBulletsWithNothingToShoot) {
    BuildLevel({Slab("Floor", -14, 60)}, 30);
    StartAs(CharacterHero::HeroBlue);
    const int stock = GameManager::instance->GetBullet(CharacterHero::HeroBlue);
    Play(30);
    ASSERT_EQ(player.Results().size(), 1u);
    EXPECT_EQ(player.GetFinger().TapsOn("EventButtonAttack"), 0);
    EXPECT_EQ(GameManager::instance->GetBullet(CharacterHero::HeroBlue), stock);
    EXPECT_EQ(player.GetFinger().TapsOn("EventButtonJump"), 0) << "flat ground, no jumps";
}

// The player's touches go through the interface, so a control panel that takes no presses
// leaves the game exactly as it would be without the player.
TEST_F(AutoPlayTest, PressesThatTheInterfaceRefusesChangeNothing) {
    BuildLevel({Slab("Near", -14, 20), Slab("Far", 26, 60)}, 45);
    StartAs(CharacterHero::HeroBlue);
    eng::WidgetGroup* controls = nullptr;
    float highestRise = 0;
    bool everSwitched = false;
    Play(12, [&] {
        if (!controls && GameLevelManager::isPlayGame) {
            controls =
                rt().ActiveScene()->Find("Display/Controls")->GetComponent<eng::WidgetGroup>();
            controls->SetInteractable(false);
        }
        if (auto* body = Hero()->GetComponent<eng::Rigidbody>())
            highestRise = std::max(highestRise, body->Velocity().y);
        everSwitched = everSwitched || HeroKind() != CharacterHero::HeroBlue;
    });
    ASSERT_NE(controls, nullptr);
    EXPECT_GE(player.GetFinger().TapsOn("EventButtonJump") +
                  player.GetFinger().TapsOn("EventButtonSelectionHeroRed"),
              1)
        << "the player did try";
    EXPECT_FALSE(everSwitched);
    EXPECT_LE(highestRise, 0.01f) << "no jump ever reached the hero";
    EXPECT_LT(Hero()->Position().y, kFloorTop - 3) << "it ran into the gap";
}

// The same level and seed give the same game, touch for touch.
TEST_F(AutoPlayTest, PlaysTheSameWayEveryTime) {
    auto run = [&] {
        std::vector<long long> frames;
        BuildLevel({Slab("Near", -14, 20), Slab("Mid", 23, 40), Slab("Far", 44, 70)}, 60);
        Frame();  // the level's own draw of the hero, from the seed
        long long frame = 0;
        int taps = 0;
        Play(40, [&] {
            ++frame;
            for (; taps < player.GetFinger().Taps(); ++taps) frames.push_back(frame);
        });
        return std::pair{frames, player.Lines()};
    };
    eng::Random::Seed(11);
    auto first = run();
    TearDown();
    SetUp();
    player = AutoPlayer();
    eng::Random::Seed(11);
    auto second = run();
    EXPECT_FALSE(first.first.empty());
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

// In a window nobody closes an advert but the player: it sits the advert out, then touches its
// close button.
TEST_F(AutoPlayTest, ClosesTheAdvertAfterTheResultLikeAPerson) {
    eng::AdsSimulator& ads = Ads();
    ads.SetCloseByItself(false);
    for (eng::AdKind kind : {eng::AdKind::Interstitial, eng::AdKind::Rewarded})
        ads.SetKindBehaviour(kind, {eng::AdFill::Fill});
    BuildLevel({Slab("Floor", -14, 60)}, 12);
    StartAs(CharacterHero::HeroBlue);
    Play(1);
    ASSERT_TRUE(ads.WaitIdle()) << "adverts loaded before the finish";
    bool covered = false;
    Play(60, [&] { covered = covered || ads.Screen().fullScreen; });
    ASSERT_TRUE(covered) << "the finish asked for a full-screen advert";
    EXPECT_TRUE(player.Done());
    EXPECT_FALSE(ads.Screen().fullScreen) << "closed by the player's touch";
    ASSERT_EQ(player.Results().size(), 1u);
    EXPECT_EQ(player.Results()[0].outcome, Outcome::Finished);
}

TEST_F(AutoPlayTest, ALevelWithoutAResultIsReportedStuck) {
    // The finish lies beyond a wall that reaches the ceiling: nobody gets there.
    BuildLevel({Slab("Floor", -14, 60), Slab("Wall", 12, 13, 6, 9.5f), Slab("Ceiling", -14, 60, 7)},
               40);
    player.SetTimeLimits(20, 60);
    StartAs(CharacterHero::HeroRed);
    Play(40);
    EXPECT_TRUE(player.Done());
    EXPECT_TRUE(player.Failed());
    EXPECT_NE(player.Error().find("stuck in the level \"Fixture Level\""), std::string::npos)
        << player.Error();
}

TEST(AutoPlaySummary, OneLinePerLevel) {
    struct Case {
        LevelResult result;
        const char* line;
    } cases[] = {
        {{"Test Level", Outcome::Finished, 3, 1250, 2},
         "level \"Test Level\": finished, 3 stars, 1250 points, 2 lives left"},
        {{"Level 2", Outcome::GameOver, 0, 340, 0},
         "level \"Level 2\": game over, 0 stars, 340 points, 0 lives left"},
        {{"Level 3", Outcome::Finished, 1, 1, 1},
         "level \"Level 3\": finished, 1 star, 1 point, 1 life left"},
        {{"Level 4", Outcome::Stopped, 0, 0, 3},
         "level \"Level 4\": stopped, 0 stars, 0 points, 3 lives left"},
    };
    for (const Case& c : cases) EXPECT_EQ(AutoPlayer::Summary(c.result), c.line);
}

}  // namespace
}  // namespace autoplaytest
