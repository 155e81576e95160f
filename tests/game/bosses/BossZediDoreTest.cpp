/*
 * Checks how the Zedi Dore boss picks and glides to random positions, times its attacks, chooses
 * between its two shots and loses hit points, and how those shots fly. Wake builds the boss
 * between two height markers and sends "ActionBoss"; the tests then step the game and compare its
 * current values with the picked ones. Bullet tests launch the templates directly, without a boss.
 * Long intervals such as 100 seconds keep a timer from firing while something else is measured.
 */
#include "BossTestSupport.h"
#include "game/bosses/BulletZediDoreKindOne.h"
#include "game/bosses/BulletZediDoreKindTwo.h"

namespace bosstest {
namespace {

class ZediDoreTest : public BossTest {
protected:
    // The marker positions are parameters so that a test can move or swap the height limits; the
    // boss itself starts at (5, 1).
    BossZediDore* Wake(Json fields, eng::Vec2 upper = {0, 3}, eng::Vec2 below = {0, -1}) {
        fields.update({{"tfLimitUpper", "Upper"}, {"tfLimitBelow", "Below"}});
        BuildScene({Marker("Upper", upper), Marker("Below", below),
                    Boss("BossZediDore", "Boss", {5, 1}, fields)});
        EXPECT_TRUE(Find("Boss")->SendMessage("ActionBoss"));
        return Get<BossZediDore>("Boss");
    }
};

// With distanceCamera 4 the offset picks lie between 2 and 6, and the heights between the markers
// at -1 and 3. A new pick every 0.1 s gives enough draws in 300 steps to come near both ends.
TEST_F(ZediDoreTest, PicksOffsetAndHeightInItsFirstStepThenStaysWithinTheirRanges) {
    BossZediDore* boss = Wake({{"distanceCamera", 4},
                               {"timeChangeDistanceX", 0.1f},
                               {"timeChangeDistanceY", 0.1f},
                               {"timeAttack", 100}});
    Step();
    // Zero lies outside the range of picks, so any other value shows that a pick was made; the
    // height is compared with the starting height of 1.
    EXPECT_NE(boss->DistanceCameraCurrent(), 0);
    EXPECT_NE(boss->LocalChangYCurrent(), 1);
    // Both start beyond the opposite end of the range, so the first sample replaces them.
    float lowX = 10, highX = -10;
    for (int i = 0; i < 300; ++i) {
        Step();
        lowX = std::min(lowX, boss->DistanceCameraCurrent());
        highX = std::max(highX, boss->DistanceCameraCurrent());
        ASSERT_GE(boss->LocalChangYCurrent(), -1);
        ASSERT_LE(boss->LocalChangYCurrent(), 3);
    }
    EXPECT_GE(lowX, 2);
    EXPECT_LE(highX, 6);
    EXPECT_LT(lowX, 2.5f);  // the whole range is used
    EXPECT_GT(highX, 5.5f);
}

// The upper marker is at -2 and the lower one at 2, so the pick must not rely on their order.
TEST_F(ZediDoreTest, HeightPickFallsBetweenLimitsGivenTheWrongWayRound) {
    BossZediDore* boss =
        Wake({{"timeChangeDistanceY", 0.02f}, {"timeAttack", 100}}, {0, -2}, {0, 2});
    for (int i = 0; i < 100; ++i) {
        Step();
        ASSERT_GE(boss->LocalChangYCurrent(), -2);
        ASSERT_LE(boss->LocalChangYCurrent(), 2);
    }
}

TEST_F(ZediDoreTest, GlidesAtItsSpeedsAndHoldsItsOffsetFromTheCamera) {
    BossZediDore* boss = Wake({{"distanceCamera", 5},
                               {"speedMoveX", 1},
                               {"speedMoveY", 2},
                               {"timeChangeDistanceX", 100},
                               {"timeChangeDistanceY", 100},
                               {"timeAttack", 100}});
    Run(4);  // every pick reached: within 2 units at 1 unit a second, 4 at 2
    // Exact equality holds because a glide ends on the picked value itself, not merely close to
    // it.
    EXPECT_EQ(boss->LocalXCurrent(), boss->DistanceCameraCurrent());
    EXPECT_EQ(Find("Boss")->Position().y, boss->LocalChangYCurrent());
    Camera()->SetPosition(eng::Vec3(12, 0, -10));
    // One step is enough after the camera's jump of 12 units: the offset is held relative to the
    // camera, and the gliding speed does not limit how fast the boss follows.
    Step();
    EXPECT_FLOAT_EQ(Find("Boss")->Position().x, 12 + boss->DistanceCameraCurrent());
}

// Within 10 seconds, attacks every 3 seconds start at about 3, 6 and 9, hence three starts.
TEST_F(ZediDoreTest, AttacksEveryTimeAttackSeconds) {
    Wake({{"timeAttack", 3}});
    eng::Object* o = Find("Boss");
    // The moments "isAttack" is set; the clip's end clears it in between.
    std::vector<float> starts;
    bool was = false;
    for (float t = kStep; t < 10; t += kStep) {
        Step();
        const bool now = Param(o, "isAttack");
        // Only the change from false to true counts, as the parameter stays set over many steps of
        // one attack.
        if (now && !was) starts.push_back(t);
        was = now;
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 3, kStep + 0.001f);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 3, kStep + 0.001f);
}

TEST_F(ZediDoreTest, ShotIsTheStraightBulletOrTheSpreadWithEqualChance) {
    Wake({{"timeAttack", 100}, {"speedBullet", 4}});
    const int shots = 400;
    // Sends the clip's event directly, with no steps in between, so no bullet can run out of time
    // before the count.
    for (int i = 0; i < shots; ++i) Find("Boss")->SendMessage("EventAnimationAttack");
    const int spreads = static_cast<int>(Roots("BulletZediDoreKindTwo").size());
    // A spread leaves one launcher and three straight bullets, so those three are taken off. With
    // 190 spreads there are 780 straight bullets in the scene, and 780 - 570 gives 210 single
    // shots.
    const int straight = static_cast<int>(Roots("BulletZediDoreKindOne").size()) - 3 * spreads;
    EXPECT_EQ(spreads + straight, shots);
    // For 400 even draws the standard deviation is 10, so a margin of 40 makes a chance failure
    // very rare.
    EXPECT_NEAR(spreads, shots / 2, 40);
}

// All three bullets move left at 4 units a second. The slanted ones also move 4 down or up, which
// makes their own speed 4 times the square root of 2, about 5.657. The launcher neither moves nor
// ends.
TEST_F(ZediDoreTest, SpreadKeepsOneLeftwardPaceAndTheSlantsMoveFaster) {
    BuildScene({Boss("BulletZediDoreKindTwo", "Launcher", {0, 2})});
    Get<BulletZediDoreKindTwo>("Launcher")->ActionBullet(4, {-1, 0});
    auto bullets = Roots("BulletZediDoreKindOne");
    ASSERT_EQ(bullets.size(), 3u);
    std::vector<eng::Vec3> start;
    // Travel is measured from each bullet's own start, so the test does not depend on where the
    // launcher puts them.
    for (auto* b : bullets) start.push_back(b->Position());
    Run(1);
    const float expectedY[] = {-4, 0, 4};
    const float expectedSpeed[] = {5.657f, 4, 5.657f};
    for (int i = 0; i < 3; ++i) {
        const eng::Vec3 d = bullets[i]->Position() - start[i];
        EXPECT_NEAR(d.x, -4, 0.05f) << i;
        EXPECT_NEAR(d.y, expectedY[i], 0.05f) << i;
        EXPECT_NEAR(std::hypot(d.x, d.y), expectedSpeed[i], 0.06f) << i;
    }
    EXPECT_EQ(Find("Launcher")->Position(), eng::Vec3(0, 2, 0));
    EXPECT_TRUE(Find("Launcher")->ActiveSelf());
}

TEST_F(ZediDoreTest, StraightBulletWithTheDefaultLifeEndsAfterFiveSeconds) {
    // Written out without component fields, so that the lifetime is the one the bullet has by
    // default.
    BuildScene({Json{{"template", "templates/bosses/BulletZediDoreKindOne.json"},
                     {"name", "Bullet"},
                     {"position", {0, 2}}}});
    Get<BulletZediDoreKindOne>("Bullet")->ActionBullet(1, {-1, 0});
    Run(4.96f);
    EXPECT_TRUE(Find("Bullet")->ActiveSelf());
    Run(0.06f);
    EXPECT_FALSE(Find("Bullet")->ActiveSelf());
}

// A contact of 100 leaves the 10 hit points alone, while bullets of 6 and 4 bring them to exactly
// 0, which already ends the boss.
TEST_F(ZediDoreTest, BulletsEndTheBossAtZeroAndContactsNeverLowerItsHitPoints) {
    BuildScene({Boss("BossZediDore", "Boss", {5, 1}, {{"hpBoss", 10}})});
    auto* boss = Get<BossZediDore>("Boss");
    boss->UndergoCollisionPlayerAttack(100);
    EXPECT_EQ(boss->HpBoss(), 10);
    boss->UndergoBulletPlayerAttack(6);
    EXPECT_TRUE(Find("Boss")->ActiveSelf());
    boss->UndergoBulletPlayerAttack(4);
    EXPECT_EQ(boss->HpBoss(), 0);
    EXPECT_FALSE(Find("Boss")->ActiveSelf());
}

}  // namespace
}  // namespace bosstest
