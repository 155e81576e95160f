// The shuttling killer and the moving platform: their timing, their ends, the killer's touch and
// the platform carrying the hero.
#include "HazardTestSupport.h"
#include "game/hazards/TrapDiedMove.h"
#include "game/hazards/TrapMove.h"

namespace hazardtest {
namespace {

class HazardMoverTest : public HazardTest {
protected:
    /// Frames until the condition holds, counted in physics steps.
    template <class F>
    int StepsUntil(F condition, int maxSteps) {
        int steps = 0;
        while (!condition() && steps < maxSteps) {
            Step();
            steps += rt().StepsLastFrame();
        }
        return steps;
    }
};

TEST_F(HazardMoverTest, AShuttleTakesThreeSecondsEachWayAndKeepsTheEndItReadAtCreation) {
    // Above the hero's run; its far end is a marker 6 units to the right.
    BuildLevel({{{"name", "End"}, {"position", {26, 5}}},
                Hazard("Killer", "Killer", {20, 5},
                       {{{"type", "TrapDiedMove"}, {"speedMove", 2}, {"tfPointTarget", "End"}}})});
    if (HasFatalFailure()) return;
    auto* shuttle = Find("Killer")->GetComponent<TrapDiedMove>();
    ASSERT_NE(shuttle, nullptr);
    eng::Object* o = shuttle->GetObject();
    EXPECT_EQ(shuttle->LocalEntry(), eng::Vec2(20, 5));
    EXPECT_EQ(shuttle->LocalTarget(), eng::Vec2(26, 5));
    Find("End")->SetPosition(eng::Vec3(40, 5, 0));  // moved later: changes nothing

    // The first step finds it at its near end and turns it round.
    Step();
    ASSERT_EQ(rt().StepsLastFrame(), 1);
    EXPECT_EQ(o->Position(), eng::Vec3(20, 5, 0));
    EXPECT_TRUE(shuttle->IsMove());

    // Each leg ends where it comes closer than 0.00001 to its end, and the shuttle turns.
    for (int leg = 0; leg < 2; ++leg) {
        const bool out = leg == 0;
        const eng::Vec2 end = out ? eng::Vec2(26, 5) : eng::Vec2(20, 5);
        const int steps = StepsUntil([&] { return shuttle->IsMove() != out; }, 400);
        EXPECT_NEAR(steps * eng::Time::fixedDeltaTime, 3, 0.021) << "leg " << leg;
        EXPECT_LT(eng::Distance(o->Position().xy(), end), 0.00001f) << "leg " << leg;
        EXPECT_EQ(o->Position().z, 0);
    }
    Step();
    EXPECT_GT(o->Position().x, 20) << "and out again, for ever";
    EXPECT_EQ(shuttle->LocalTarget(), eng::Vec2(26, 5));
}

TEST_F(HazardMoverTest, AShuttleCostsTheHeroALife) {
    // Shuttling along the hero's path.
    StartLevel(CharacterHero::HeroBlue, 0,
               {{{"name", "End"}, {"position", {12, 0.45f}}},
                Hazard("Killer", "Killer", {8, 0.45f},
                       {{{"type", "TrapDiedMove"}, {"tfPointTarget", "End"}}})});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return Lives() < 3; }, 400));
    EXPECT_EQ(Lives(), 2);
    EXPECT_LT(eng::Distance(heroObject->Position().xy(), Find("Killer")->Position().xy()), 0.8f);
}

TEST_F(HazardMoverTest, AShuttleWithoutAFarEndStandsStill) {
    BuildLevel({Hazard("Killer", "Killer", {20, 5},
                       {{{"type", "TrapDiedMove"}, {"tfPointTarget", nullptr}}})});
    if (HasFatalFailure()) return;
    eng::Object* o = Find("Killer");
    Run(1);
    EXPECT_EQ(o->Position(), eng::Vec3(20, 5, 0));
}

class HazardPlatformTest : public HazardMoverTest {
protected:
    /// The floor ends at x = 5, where a wide platform takes over at the same height; its
    /// target marker stands 3 units above its centre.
    void StartOnPlatform() {
        StartLevel(CharacterHero::HeroBlue, 0,
                   {{{"name", "Target"}, {"position", {20, 2.75}}},
                    Hazard("MovingPlatform", "Platform", {20, -0.25f},
                           {{{"type", "BoxCollider"}, {"size", {30, 0.5}}},
                            {{"type", "TrapMove"}, {"tfTarget", "Target"}}})},
                   5);
        if (HasFatalFailure()) return;
        platform = Find("Platform")->GetComponent<TrapMove>();
        ASSERT_NE(platform, nullptr);
        target = Find("Target");
    }
    eng::Object* Platform() const { return platform->GetObject(); }
    /// The hero's height above the platform's centre (0.7 standing on it).
    float Gap() const { return heroObject->Position().y - Platform()->Position().y; }

    TrapMove* platform = nullptr;
    eng::Object* target = nullptr;
};

TEST_F(HazardPlatformTest, RestsUntilTheHeroTouchesItThenCarriesItToTheTarget) {
    StartOnPlatform();
    if (HasFatalFailure()) return;
    const int waited = StepsUntil([&] { return platform->IsMove(); }, 300);
    EXPECT_EQ(Platform()->Position(), eng::Vec3(20, -0.25f, 0)) << "it rested till then";
    EXPECT_NEAR(heroObject->Position().x, 5 - 0.35f, 0.2f) << "touched as the hero got on";
    EXPECT_GT(waited, 10);

    // 3 units at 2 units a second, the hero standing on it all the way.
    const int steps = StepsUntil(
        [&] {
            EXPECT_NEAR(Gap(), 0.7f, 0.06f) << "at " << Platform()->Position().y;
            return !platform->IsMove();
        },
        300);
    EXPECT_NEAR(steps * eng::Time::fixedDeltaTime, 1.5f, 0.041f);
    // It stops once closer than 0.00001 to the target.
    const eng::Vec3 arrived = Platform()->Position();
    EXPECT_LT(eng::Distance(arrived.xy(), {20, 2.75f}), 0.00001f);
    EXPECT_EQ(arrived.z, 0);
    Step(25);
    // It never returns (a fresh touch of the hero standing on it may only close the last
    // fraction of the gap).
    EXPECT_LT(eng::Distance(Platform()->Position().xy(), {20, 2.75f}), 0.00001f);
    EXPECT_NEAR(Gap(), 0.7f, 0.02f);
    EXPECT_EQ(Lives(), 3);
}

TEST_F(HazardPlatformTest, FollowsItsTargetWhenThatMovesDuringTheJourney) {
    StartOnPlatform();
    if (HasFatalFailure()) return;
    StepsUntil([&] { return platform->IsMove(); }, 300);
    Step(20);
    ASSERT_TRUE(platform->IsMove());
    target->SetPosition(eng::Vec3(23, 1, 0));
    StepsUntil([&] { return !platform->IsMove(); }, 300);
    EXPECT_LT(eng::Distance(Platform()->Position().xy(), {23, 1}), 0.00001f);
    EXPECT_NEAR(Gap(), 0.7f, 0.06f);
}

TEST_F(HazardPlatformTest, WithoutATargetItStaysWhereItIs) {
    StartLevel(CharacterHero::HeroBlue, 0,
               {Hazard("MovingPlatform", "Platform", {20, -0.25f},
                       {{{"type", "BoxCollider"}, {"size", {30, 0.5}}}})},
               5);
    if (HasFatalFailure()) return;
    eng::Object* o = Find("Platform");
    Run(3);
    EXPECT_GT(heroObject->Position().x, 8) << "the hero ran onto it";
    EXPECT_EQ(o->Position(), eng::Vec3(20, -0.25f, 0));
    EXPECT_FALSE(o->GetComponent<TrapMove>()->IsMove());
}

}  // namespace
}  // namespace hazardtest
