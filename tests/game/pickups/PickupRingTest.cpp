// The spinning ring: how many copies, at which angles, and how fast it turns them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PickupTestSupport.h"
#include "game/pickups/ItemsCoin.h"
#include "game/pickups/ItemsRotation.h"

namespace pickuptest {
namespace {

// Builds rings of coins from the shipped template and checks where the copies lie and how they
// turn. The ring makes its copies as its own children in its first step and then rotates its own
// object, which carries them round. Count, radius, speed and direction must therefore be set
// before that step. The geometry tests need no level or hero; only the collecting test builds
// them.
class PickupRingTest : public PickupTest {
protected:
    /// The shipped ring at a position (with depth), its fields replaced before its first frame.
    ItemsRotation* Ring(eng::Vec3 at, const Json& fields) {
        eng::Object* o = eng::Instantiate(TemplateAt("templates/pickups/ItemsRotation.json"), at);
        ItemsRotation* ring = o ? o->GetComponent<ItemsRotation>() : nullptr;
        if (!ring) {
            ADD_FAILURE() << "no ring";
            return nullptr;
        }
        // Done before any step runs, because the copies are made from these values in the first
        // one.
        for (auto& [key, value] : fields.items()) SetField(ring, key, value);
        return ring;
    }
    /// Angles of the copies around the ring's centre, in degrees from 0 to 360.
    static std::vector<float> Angles(ItemsRotation* ring) {
        std::vector<float> out;
        const eng::Vec2 c = ring->GetObject()->Position().xy();
        for (auto& child : ring->GetObject()->Children()) {
            const eng::Vec2 d = child->Position().xy() - c;
            float a = std::atan2(d.y, d.x) * eng::kRadToDeg;
            // atan2 gives -180 to 180, so -54 becomes 306. A tiny negative such as -0.0001 is
            // rounding at angle 0 and is left alone, or it would turn into almost 360 and miss the
            // expected 0.
            out.push_back(a < -1e-3f ? a + 360 : a);
        }
        return out;
    }
};

TEST_F(PickupRingTest, CopiesLieOnTheCircleInWholeDegreeSteps) {
    // The step is 360 / 7 = 51.4 cut to 51, so seven copies end at 6 x 51 = 306. Zero and negative
    // counts give a ring with no copies.
    struct Case {
        int numberItems;
        std::vector<float> angles;
    } cases[] = {{7, {0, 51, 102, 153, 204, 255, 306}},
                 {5, {0, 72, 144, 216, 288}},
                 {1, {0}},
                 {0, {}},
                 {-3, {}}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numberItems);
        // Speed 0 keeps the first step from turning the copies off their starting angles, and the
        // ring's depth of 1 shows that the copies do not take it over.
        ItemsRotation* ring =
            Ring({x, 3, 1}, {{"numberItems", c.numberItems}, {"radius", 2}, {"speedRotation", 0}});
        ASSERT_NE(ring, nullptr);
        Steps(1);
        std::vector<float> angles = Angles(ring);
        ASSERT_EQ(angles.size(), c.angles.size());
        for (size_t i = 0; i < angles.size(); ++i) {
            EXPECT_NEAR(angles[i], c.angles[i], 1e-3f) << "copy " << i;
            eng::Object* copy = ring->GetObject()->Child(i);
            EXPECT_NEAR(eng::Distance(copy->Position().xy(), {x, 3}), 2, 1e-4f);
            EXPECT_FLOAT_EQ(copy->Position().z, 0) << "on depth 0";
            EXPECT_FLOAT_EQ(copy->Rotation(), 0) << "unrotated";
            EXPECT_NE(copy->GetComponent<ItemsCoin>(), nullptr);
        }
        x += 20;
    }
    EXPECT_EQ(ItemsRotation::AngleStep(7), 51);
    EXPECT_EQ(ItemsRotation::AngleStep(7) * 6 + 54, 360) << "the wider gap before the first";
}

TEST_F(PickupRingTest, TurnsTwentyDegreesPerSecondForSpeedOneEitherWay) {
    struct Case {
        bool clockwise;
        float speedRotation;
        float degreesAfterOneSecond;
    } cases[] = {{false, 1, 20}, {true, 1, -20}, {true, 2.5f, -50}, {false, 0, 0}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degreesAfterOneSecond);
        ItemsRotation* ring = Ring({x, 3, 0}, {{"numberItems", 4},
                                               {"radius", 1},
                                               {"speedRotation", c.speedRotation},
                                               {"isRotationClockWise", c.clockwise}});
        ASSERT_NE(ring, nullptr);
        // At speed 1 each step turns 20 x 0.02 = 0.4 degrees, and 50 of them make 20.
        Steps(50);  // one second of 0.02-second steps
        EXPECT_NEAR(ring->GetObject()->Rotation(), c.degreesAfterOneSecond, 1e-3f);
        // The copies turn with it: the first one now lies at that angle.
        ASSERT_EQ(ring->GetObject()->ChildCount(), 4u);
        float first = Angles(ring)[0];
        // Angles() reports a clockwise turn of 20 degrees as 340; this brings it back to -20 for
        // the comparison.
        if (first > 180) first -= 360;
        EXPECT_NEAR(first, c.degreesAfterOneSecond, 1e-2f);
        x += 20;
    }
}

TEST_F(PickupRingTest, HeroPassingThroughTheTurningRingCollectsItsCoins) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    ItemsRotation* ring = Ring({10, 1.5f, 0}, {{"numberItems", 6}, {"radius", 1}});
    ASSERT_NE(ring, nullptr);
    Steps(1);
    const int coins = Coins();
    // Straight through the ring's centre line, a little each step.
    for (float x = 8; x <= 12; x += 0.1f) {
        // Moves of 0.1 make the hero overlap the coins on his way; one jump from 8 to 12 would
        // pass over the ring, which spans 9 to 11.
        hero->SetPosition(eng::Vec3(x, 1.5f, 0));
        Steps(1);
    }
    int left = 0;
    // Collected coins stay children of the ring but inactive, so the active ones are those left,
    // and each missing one must have added one coin.
    for (auto& child : ring->GetObject()->Children()) left += child->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(Coins() - coins, 6 - left);
    EXPECT_GE(Coins() - coins, 2) << "at least the two on the centre line";
}

}  // namespace
}  // namespace pickuptest
