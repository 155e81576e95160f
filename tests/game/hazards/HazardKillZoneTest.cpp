// Kill zones: who each kind reacts to, what the undying protection keeps out (only zones on the
// layers it switches off), the start wait, and a hero falling into a gap.
#include "HazardTestSupport.h"

namespace hazardtest {
namespace {

struct ZoneCase {
    const char* type;
    int livesAfter;     // the hero ran through one zone
    bool enemyRemoved;  // an enemy walked into another
};

class HazardKillZoneTest : public HazardTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(HazardKillZoneTest, EachKindTellsTheHeroAndEnemiesApartByTheirLayer) {
    const ZoneCase& c = GetParam();
    std::vector<Json> extra = {Zone(c.type, "Hero Zone", {6, 1.5f}, {1, 3}, "Default"),
                               Zone(c.type, "Enemy Zone", {40, 1.5f}, {1, 3}, "Default")};
    for (Json& o : Walker("Walker", 45, 30, 50, false)) extra.push_back(o);
    StartLevel(CharacterHero::HeroBlue, 0, extra);
    if (HasFatalFailure()) return;
    eng::Object* walker = Find("Walker");
    ASSERT_NE(walker, nullptr);

    Run(3);
    EXPECT_GT(heroObject->Position().x, 6) << "the hero ran through its zone";
    EXPECT_EQ(Lives(), c.livesAfter);
    EXPECT_EQ(!walker->ActiveSelf(), c.enemyRemoved);
    if (c.enemyRemoved) {
        EXPECT_NEAR(walker->Position().x, 40.9, 0.1) << "stopped at the edge of the zone";
    }
    // An enemy lost to a zone pays nothing.
    EXPECT_EQ(level->PointGame(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HazardKillZoneTest,
                         ::testing::Values(ZoneCase{"TrapPlayerDied", 2, false},
                                           ZoneCase{"TrapEnemyDied", 3, true},
                                           ZoneCase{"TrapAllDied", 2, true}),
                         [](const auto& info) { return std::string(info.param.type); });

struct ProtectionCase {
    const char* name;
    const char* zone;  // a shipped template
    bool undying;
    int livesAfter;
};

class HazardProtectionTest : public HazardTest,
                             public ::testing::WithParamInterface<ProtectionCase> {};

TEST_P(HazardProtectionTest, OnlyZonesOnTheTrapLayerLetAProtectedHeroThrough) {
    const ProtectionCase& c = GetParam();
    StartLevel(CharacterHero::HeroBlue, 0, {Hazard(c.zone, "Zone", {6, 0.2f})});
    if (HasFatalFailure()) return;
    if (c.undying) pm->StartUndying(10);
    ASSERT_EQ(Protected(), c.undying);
    ASSERT_TRUE(StepUntil([&] { return heroObject->Position().x > 6 || Lives() < 3; }));
    Step(5);
    EXPECT_EQ(Lives(), c.livesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, HazardProtectionTest,
    ::testing::Values(ProtectionCase{"SpikesHurt", "Spikes", false, 2},
                      ProtectionCase{"SpikesSpareTheUndying", "Spikes", true, 3},
                      ProtectionCase{"PitKills", "FallZone", false, 2},
                      ProtectionCase{"PitKillsTheUndyingToo", "FallZone", true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

class HazardKillZoneLevelTest : public HazardTest {};

TEST_F(HazardKillZoneLevelTest, TouchedDuringTheStartWaitCostsNoLife) {
    // The level start puts the hero on the spikes; play begins only 1.5 seconds later.
    BuildLevel({Hazard("Spikes", "Spikes", {0, 0.2f})});
    Step();
    level = GameLevelManager::instance.Get();
    ASSERT_NE(level, nullptr);
    Run(1.4f);
    ASSERT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_EQ(Lives(), 3);
}

TEST_F(HazardKillZoneLevelTest, AHeroFallingIntoAGapLosesALife) {
    StartLevel(CharacterHero::HeroBlue, 0,
               {FloorPiece("Floor 2", 13, 400), Hazard("FallZone", "Pit", {12.5f, -3})}, 10);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return Lives() < 3; }, 400))
        << "hero at " << heroObject->Position().x << ", " << heroObject->Position().y;
    EXPECT_LT(heroObject->Position().y, -1) << "it died in the pit, not on the way";
    EXPECT_GT(heroObject->Position().x, 10);
}

}  // namespace
}  // namespace hazardtest
