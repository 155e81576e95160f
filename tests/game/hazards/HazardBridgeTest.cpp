// The crumbling bridge: its tiles carry the hero, then drop one by one behind it, each with its
// sound; only the hero starts it; a bridge without tiles does nothing.
#include "HazardTestSupport.h"
#include "game/hazards/TrapBridgeFall.h"
#include "game/hazards/TrapTileBridge.h"

namespace hazardtest {
namespace {

// A long clip, so that each fall keeps one effect source busy and the falls can be counted.
constexpr const char* kLongSound = "audio/music/level_grass.ogg";

class HazardBridgeTest : public HazardTest {
protected:
    /// A gap from x = 10 to 14 spanned by the shipped four-tile bridge, its tiles' tops level
    /// with the floor.
    void StartWithBridge(std::vector<Json> more = {}) {
        std::vector<Json> extra = {
            FloorPiece("Floor 2", 14, 400),
            Hazard("BridgeFall", "Bridge", {12, -0.25f},
                   {{{"type", "TrapBridgeFall"}, {"acTilleFall", kLongSound}}})};
        for (Json& o : more) extra.push_back(std::move(o));
        StartLevel(CharacterHero::HeroBlue, 0, extra, 10);
        if (HasFatalFailure()) return;
        bridge = Find("Bridge")->GetComponent<TrapBridgeFall>();
        ASSERT_NE(bridge, nullptr);
    }
    eng::Object* Tile(int i) { return Find("Bridge/Tile " + std::to_string(i)); }
    bool Dropped(int i) { return Tile(i)->Layer() == LayerManager::iLayerNoCollisionPlayer; }

    TrapBridgeFall* bridge = nullptr;
};

TEST_F(HazardBridgeTest, FourTilesFallOneByOneOverALittleMoreThanTwoSeconds) {
    StartWithBridge();
    if (HasFatalFailure()) return;
    ASSERT_EQ(bridge->ListTileBridge().size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(bridge->ListTileBridge()[i - 1].Get(), Tile(i)->GetComponent<TrapTileBridge>());
        EXPECT_EQ(Tile(i)->GetComponent<eng::Rigidbody>()->Type(), eng::BodyType::Kinematic);
    }
    EXPECT_TRUE(bridge->IsOnceActivited());

    ASSERT_TRUE(StepUntil([&] { return bridge->IsFall(); }, 400));
    EXPECT_FALSE(bridge->IsOnceActivited());
    EXPECT_LT(heroObject->Position().x, 10.5f) << "set falling as the hero got on";
    int step = 0;
    int fellAt[4] = {};
    for (int i = 1; i <= 4; ++i) {
        while (!Dropped(i) && step < 200) {
            EXPECT_EQ(Tile(i)->Position(), eng::Vec3(10.5f + (i - 1), -0.25f, 0))
                << "tile " << i << " holds still until it falls";
            Step();
            ++step;
        }
        fellAt[i - 1] = step;
        EXPECT_EQ(Tile(i)->GetComponent<eng::Rigidbody>()->Type(), eng::BodyType::Dynamic);
        if (i < 4) {
            EXPECT_FALSE(Dropped(i + 1)) << "one tile at a time";
        }
    }
    // Each falls at the first step at which more than 0.5 seconds of game time have gathered
    // since the previous one (the first counted from the hero's entry), step by step.
    auto gathered = [](int steps) {
        float t = 0;
        for (int i = 0; i < steps; ++i) t += eng::Time::fixedDeltaTime;
        return t;
    };
    float total = 0;
    for (int i = 0; i < 4; ++i) {
        const int interval = fellAt[i] - (i == 0 ? 0 : fellAt[i - 1]);
        EXPECT_GT(gathered(interval), 0.5f) << "tile " << i + 1;
        EXPECT_LE(gathered(interval - 1), 0.5f) << "tile " << i + 1;
        total += gathered(interval);
    }
    EXPECT_GT(total, 2.0f) << "a little over two seconds";
    EXPECT_LT(total, 2.1f);
    EXPECT_FALSE(bridge->IsFall());
    EXPECT_EQ(bridge->IndexTile(), 4);
    EXPECT_EQ(SourcesPlaying(kLongSound), 4) << "each fall plays the falling sound";

    // The hero ran across before the bridge went; the tiles drop away.
    EXPECT_GT(heroObject->Position().x, 14);
    EXPECT_EQ(Lives(), 3);
    const float y = Tile(4)->Position().y;
    Run(0.5f);
    EXPECT_LT(Tile(4)->Position().y, y - 0.5f);
}

TEST_F(HazardBridgeTest, AnEnemyCrossingFirstLeavesTheBridgeForTheHero) {
    // A walker crosses the bridge during the start wait, long before the hero comes.
    StartWithBridge(Walker("Walker", 11, 11, 40, true));
    if (HasFatalFailure()) return;
    Run(1);
    ASSERT_GT(Find("Walker")->Position().x, 14) << "the walker has crossed";
    EXPECT_TRUE(bridge->IsOnceActivited());
    EXPECT_FALSE(bridge->IsFall());
    ASSERT_TRUE(StepUntil([&] { return bridge->IsFall(); }, 400)) << "the hero starts it";
    EXPECT_LT(heroObject->Position().x, 10.5f);
    Run(2.5f);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Dropped(i)) << "tile " << i;
}

// Whatever else crosses the bridge's area first (a hero's bullet, a power-up following the hero,
// a meteor, on their own layers) neither starts the bridge nor spends it.
class HazardBridgeCrossedTest : public HazardBridgeTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(HazardBridgeCrossedTest, SomethingElseCrossingFirstLeavesTheBridgeForTheHero) {
    // A weightless body dropped into the area at the first step, then taken away.
    StartWithBridge({{{"name", "Crosser"},
                      {"layer", GetParam()},
                      {"position", {12, 1.5f}},
                      {"components",
                       {{{"type", "Rigidbody"}, {"gravityScale", 0}},
                        {{"type", "BoxCollider"}, {"size", {0.3, 0.3}}}}}}});
    if (HasFatalFailure()) return;
    eng::Object* crosser = Find("Crosser");
    Step(2);
    ASSERT_TRUE(Find("Bridge")->GetComponent<eng::Collider>()->IsTouching(
        crosser->GetComponent<eng::Collider>()))
        << "it went through the bridge's area";
    crosser->SetActive(false);
    EXPECT_TRUE(bridge->IsOnceActivited());
    EXPECT_FALSE(bridge->IsFall());
    ASSERT_TRUE(StepUntil([&] { return bridge->IsFall(); }, 400)) << "the hero starts it";
    EXPECT_LT(heroObject->Position().x, 10.5f);
    Run(2.5f);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Dropped(i)) << "tile " << i;
    EXPECT_EQ(SourcesPlaying(kLongSound), 4);
}

INSTANTIATE_TEST_SUITE_P(HazardBridge, HazardBridgeCrossedTest,
                         ::testing::Values("BulletPlayer", "Default", "Item", "Trap"));

TEST_F(HazardBridgeTest, TilesAreGatheredFromActiveDescendantsInHierarchyOrder) {
    auto tile = [](const std::string& name, float x, Json children = Json::array()) {
        return Json{{"name", name},
                    {"layer", "Floor"},
                    {"position", {x, 0}},
                    {"components",
                     {{{"type", "Rigidbody"}},
                      {{"type", "BoxCollider"}, {"size", {1, 0.5}}},
                      {{"type", "TrapTileBridge"}}}},
                    {"children", children}};
    };
    Json hidden = tile("B", 1);
    hidden["active"] = false;
    BuildLevel({{{"name", "Bridge"},
                 {"position", {100, 5}},
                 {"components", {{{"type", "TrapBridgeFall"}}}},
                 {"children", {tile("A", 0), hidden, tile("C", 2, {tile("D", 0.5f)})}}}});
    if (HasFatalFailure()) return;
    Step();
    auto* b = Find("Bridge")->GetComponent<TrapBridgeFall>();
    std::vector<std::string> names;
    for (auto& t : b->ListTileBridge()) names.push_back(t->GetObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "D"}));
    // Every tile holds still until dropped, dynamic as its data made it or not.
    EXPECT_EQ(Find("Bridge/A")->GetComponent<eng::Rigidbody>()->Type(), eng::BodyType::Kinematic);
    EXPECT_EQ(Find("Bridge/C/D")->GetComponent<eng::Rigidbody>()->Type(), eng::BodyType::Kinematic);
    Run(0.5f);
    EXPECT_EQ(Find("Bridge/A")->Position(), eng::Vec3(100, 5, 0));
}

TEST_F(HazardBridgeTest, ABridgeWithoutTilesDoesNothingWhenThePlayerEnters) {
    StartLevel(CharacterHero::HeroBlue, 0,
               {{{"name", "Bridge"},
                 {"position", {6, 1}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2}}},
                   {{"type", "TrapBridgeFall"}, {"acTilleFall", kLongSound}}}}}});
    if (HasFatalFailure()) return;
    auto* b = Find("Bridge")->GetComponent<TrapBridgeFall>();
    ASSERT_TRUE(StepUntil([&] { return !b->IsOnceActivited(); }, 400));
    Run(1.5f);
    EXPECT_FALSE(b->IsFall());
    EXPECT_EQ(b->IndexTile(), 0);
    EXPECT_EQ(SourcesPlaying(kLongSound), 0);
    EXPECT_EQ(Lives(), 3);
}

}  // namespace
}  // namespace hazardtest
