// What the built-in player sees follows the world as it changes: it keeps what objects are made
// of between looks, and must drop that as soon as their components change.
#include "game/pickups/ItemsCoin.h"
#include "players/AutoPlayTestSupport.h"
#include "players/LevelSight.h"

namespace autoplaytest {
namespace {

const Good* GoodOn(const LevelSight& sight, const eng::Object* o) {
    for (const Good& g : sight.Goods())
        if (g.object.Get() == o) return &g;
    return nullptr;
}

TEST_F(AutoPlayTest, TheSightDropsAPickupWhoseComponentIsRemoved) {
    std::vector<Json> pieces{Slab("Floor", -14, 60)};
    for (float x : {-4.0f, 0.0f, 4.0f, 8.0f})
        pieces.push_back(Template("templates/pickups/ItemsCoin.json", x, kFloorTop + 1.8f));
    BuildLevel(pieces, 30);
    StartAs(CharacterHero::HeroBlue);
    LevelSight sight;
    sight.Look();
    ASSERT_FALSE(sight.Goods().empty()) << "a coin in sight";
    eng::Object* coin = sight.Goods().front().object.Get();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(GoodOn(sight, coin)->worth, 1);

    coin->RemoveComponent(coin->GetComponent<ItemsCoin>());
    rt().Frame(kFrame);
    sight.Look();
    EXPECT_EQ(GoodOn(sight, coin), nullptr) << "no longer a coin";
    EXPECT_FALSE(sight.Goods().empty()) << "the other coins still are";
}

// What is worked out from one look is kept for the next while the version stays: it must
// change with anything seen, and only then.
TEST_F(AutoPlayTest, TheSightsVersionChangesWithWhatItSees) {
    BuildLevel({Slab("Floor", -14, 60)}, 30);
    StartAs(CharacterHero::HeroBlue);
    LevelSight sight, other;
    // (The first query of the physics places the bodies where the start put the objects.)
    sight.Look();
    sight.Look();
    const uint64_t first = sight.Version();
    EXPECT_NE(first, 0u);
    sight.Look();
    EXPECT_EQ(sight.Version(), first) << "nothing moved between the looks";
    other.Look();
    EXPECT_NE(other.Version(), first) << "no two sights share a version";
    for (int i = 0; i < 5; ++i) rt().Frame(kFrame);
    sight.Look();
    EXPECT_NE(sight.Version(), first) << "the hero ran on";
}

}  // namespace
}  // namespace autoplaytest
