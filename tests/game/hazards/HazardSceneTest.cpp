// The hazards' shipped data: every template reads and checks cleanly and builds with the
// behaviours and animations it is meant to carry; every gap of the shipped levels has a pit
// under it that costs a falling hero a life; the showcase holds every kind of level object
// and can be played through.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "HazardTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/PlayerControlManager.h"

namespace hazardtest {
namespace {

namespace fs = std::filesystem;

// Checks shipped assets at three depths. Templates are first parsed on their own, then built side
// by side in a bare scene, and finally met in whole scenes that are loaded and stepped. The two
// fixtures that load a scene do not go through StartLevel, so they wait for isPlayGame and then
// fill pm and level themselves; Lives() reads through level and needs that done first. Expected
// content comes from fixed tables, while the files to cover come from the template directories, so
// a newly added template is picked up without an edit here.
class HazardSceneTest : public HazardTest {};

TEST_F(HazardSceneTest, EveryHazardTemplateChecksCleanly) {
    int files = 0;
    for (auto& entry :
         fs::directory_iterator(fs::path(RUNNER_SOURCE_ASSETS) / "templates" / "hazards")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const std::string file = "templates/hazards/" + entry.path().filename().string();
        std::vector<std::string> problems = engine->loader().CheckFile(file);
        // The problems are joined into one text so that a single failure shows all of them for the
        // file.
        std::string all;
        for (auto& p : problems) all += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << file << ":" << all;
    }
    // Without a lower bound the loop would pass on an empty directory, having checked nothing.
    EXPECT_GE(files, 8);
}

TEST_F(HazardSceneTest, TheTemplatesBuildWithTheirBehaviourLayerAndAnimation) {
    struct Expect {
        const char* file;
        const char* behaviour;
        const char* layer;
        bool trigger;
        const char* animatorParameter;  // nullptr: none asked for
    };
    // The moving platform is the one solid entry, since the hero stands on it; the other colliders
    // are triggers that only report a touch.
    const Expect all[] = {
        {"Spikes", "TrapPlayerDied", "Trap", true, nullptr},
        {"FallZone", "TrapAllDied", "Default", true, nullptr},
        {"EnemyZone", "TrapEnemyDied", "Default", true, nullptr},
        {"Bomb", "TrapBomb", "Trap", true, "isExplosion"},
        {"Missile", "TrapBulletMoveLeft", "Trap", true, "isExplosion"},
        {"Killer", "TrapDiedMove", "Trap", true, nullptr},
        {"MovingPlatform", "TrapMove", "Floor", false, nullptr},
        {"BridgeFall", "TrapBridgeFall", "Default", true, nullptr},
    };
    std::vector<Json> objects;
    float x = 0;
    // Each object takes its template's name, so Find(e.file) below can fetch it. x grows before it
    // is used, giving x = 10, 20 and so on up to 80, which keeps the eight apart.
    for (const Expect& e : all) objects.push_back(Hazard(e.file, e.file, {x += 10, 50}));
    Build(objects);
    for (const Expect& e : all) {
        SCOPED_TRACE(e.file);
        eng::Object* o = Find(e.file);
        ASSERT_NE(o, nullptr);
        bool found = false;
        for (auto& c : o->Components()) found |= c->TypeName() == e.behaviour;
        EXPECT_TRUE(found) << e.behaviour;
        EXPECT_EQ(o->Layer(), rt().Settings().LayerNumber(e.layer));
        auto* collider = o->GetComponent<eng::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->IsTrigger(), e.trigger);
        if (e.animatorParameter) {
            auto* animator = o->GetComponent<eng::Animator>();
            ASSERT_NE(animator, nullptr);
            // Reading false first shows that the true read back afterwards comes from SetBool and
            // is not the starting state.
            EXPECT_FALSE(animator->GetBool(e.animatorParameter));
            animator->SetBool(e.animatorParameter, true);
            EXPECT_TRUE(animator->GetBool(e.animatorParameter));
        }
    }
    // The bridge's four tiles stand on the floor layer, clear of its trigger area.
    eng::Object* bridge = Find("BridgeFall");
    const eng::Rect area = bridge->GetComponent<eng::Collider>()->Bounds();
    for (int i = 1; i <= 4; ++i) {
        eng::Object* tile = bridge->Find("Tile " + std::to_string(i));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Layer(), rt().Settings().LayerNumber("Floor"));
        const eng::Rect r = tile->GetComponent<eng::Collider>()->Bounds();
        // Bounds are compared with y pointing up: the trigger's bottom edge less the tile's top
        // edge. A trigger starting at 50.5 over a tile ending at 50.3 leaves 0.2 and passes; a
        // touching or overlapping pair gives zero or less and fails.
        EXPECT_GT(area.y - (r.y + r.height), 0.1f) << "tile " << i;
    }
}

/// A shipped level, played: the blue hero is put over each gap in turn and falls.
class HazardPitTest : public HazardTest, public ::testing::WithParamInterface<const char*> {
protected:
    /// The gaps between the level's floors, as (left, right) x coordinates.
    std::vector<std::pair<float, float>> Gaps() {
        std::vector<eng::Rect> floors;
        eng::Object* levelObject = Find("Level");
        // EXPECT and a plain return are used because ASSERT macros only work in functions
        // returning void. The empty result then fails the caller's ASSERT_FALSE(gaps.empty()).
        EXPECT_NE(levelObject, nullptr);
        if (!levelObject) return {};
        for (size_t i = 0; i < levelObject->ChildCount(); ++i) {
            eng::Object* o = levelObject->Child(i);
            // rfind with position 0 can only match at the start, so this is a prefix test: "Floor
            // 2" is kept, "Upper Floor" is skipped.
            if (o->Name().rfind("Floor", 0) != 0) continue;
            if (auto* box = o->GetComponent<eng::BoxCollider>()) floors.push_back(box->Bounds());
        }
        // Children come in scene order, but a gap is measured between neighbours from left to
        // right, so the floors must be sorted first.
        std::sort(floors.begin(), floors.end(),
                  [](const eng::Rect& a, const eng::Rect& b) { return a.x < b.x; });
        std::vector<std::pair<float, float>> gaps;
        for (size_t i = 1; i < floors.size(); ++i) {
            const float left = floors[i - 1].x + floors[i - 1].width;
            // Floors spanning 0 to 10 and 13 to 20 give the gap (10, 13). Seams of up to 0.5 and
            // overlapping floors, where the difference is negative, are not counted as gaps.
            if (floors[i].x - left > 0.5f) gaps.emplace_back(left, floors[i].x);
        }
        return gaps;
    }
};

TEST_P(HazardPitTest, AHeroFallingIntoAnyGapLosesALife) {
    std::string error;
    ASSERT_TRUE(rt().LoadScene(GetParam(), &error)) << error;
    Step();
    ASSERT_TRUE(StepUntil([] { return GameLevelManager::isPlayGame; }, 200));
    pm = PlayerManager::instance.Get();
    level = GameLevelManager::instance.Get();
    ASSERT_TRUE(pm && level);
    const auto gaps = Gaps();
    // A level without gaps would skip the loop and pass without testing a single fall.
    ASSERT_FALSE(gaps.empty());
    for (auto [left, right] : gaps) {
        SCOPED_TRACE("gap from " + std::to_string(left) + " to " + std::to_string(right));
        // From the second gap on, the hero has just died, and play must be on again before it is
        // moved.
        ASSERT_TRUE(StepUntil([] { return GameLevelManager::isPlayGame; }, 200));
        // The wait below looks for fewer than three lives, so the life lost in the previous gap
        // has to be made good first.
        level->PlussLife(3);
        pm->ChangeHero(CharacterHero::HeroBlue);
        // Fetched after ChangeHero, because the active hero's object can differ from the one used
        // before.
        eng::Object* hero = pm->tfHeroPlay.Get();
        // Just past the gap's left edge, level with the floor: it runs on as it drops.
        hero->SetPosition(eng::Vec3(left + 0.5f, -3, 0));
        ASSERT_TRUE(StepUntil([&] { return Lives() < 3; }, 150))
            << "hero at " << hero->Position().x << ", " << hero->Position().y;
        // Ties the death to this gap: for one from 10 to 13 the hero starts at 10.5 and must still
        // be left of 15 when the life goes.
        EXPECT_LT(hero->Position().x, right + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HazardPitTest,
                         ::testing::Values("Test Level", "Level 1", "Level 2", "Level 3"),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in parameterised test names, so "Level
                             // 1" becomes "Level1".
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

class HazardShowcaseTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be
        // checked here before the runtime is used.
        if (HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(rt().LoadScene("Showcase", &error)) << error;
        Step();
        ASSERT_TRUE(StepUntil([] { return GameLevelManager::isPlayGame; }, 200));
        pm = PlayerManager::instance.Get();
        level = GameLevelManager::instance.Get();
        ASSERT_TRUE(pm && level);
    }
    // Reaching the finish writes a log line such as "1____0"; the underscores are matched alone,
    // so the numbers around them do not matter.
    bool Finished() const {
        for (auto& line : eng::Log::Lines())
            if (line.text.find("____") != std::string::npos) return true;
        return false;
    }
};

TEST_F(HazardShowcaseTest, HoldsEveryKindOfEnemyTrapHazardAndPickup) {
    EXPECT_TRUE(engine->loader().CheckFile("scenes/Showcase.json").empty());
    EXPECT_EQ(rt().ActiveScene()->Name(), "Showcase");
    std::set<std::string> types;
    // A std::function, because the lambda calls itself by name to walk down through the children;
    // it captures by reference so that the calls share one set.
    std::function<void(eng::Object*)> collect = [&](eng::Object* o) {
        for (auto& c : o->Components()) types.insert(c->TypeName());
        for (size_t i = 0; i < o->ChildCount(); ++i) collect(o->Child(i));
    };
    collect(Find("Level"));
    for (const char* type :
         {"EnemyCute",     "EnemyFly",           "EnemyFlyManager",    "EnemyHover",
          "EnemyMoveLand", "TrapRotation",       "TrapSpring",         "TrapWallBroken",
          "ObjectBroken",  "TrapMeteors",        "TrapPlayerDied",     "TrapEnemyDied",
          "TrapAllDied",   "TrapBomb",           "TrapBulletMoveLeft", "TrapDiedMove",
          "TrapMove",      "TrapBridgeFall",     "TrapTileBridge",     "ItemsCoin",
          "ItemsBullet",   "ItemEnergy",         "ItemsHaloUndying",   "ItemsMagnet",
          "ItemsCage",     "ItemsConfineInCage", "ItemsRotation"})
        EXPECT_TRUE(types.count(type)) << type;
    // Counts errors logged while the scene was loaded and started, which the file check above
    // cannot see.
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(HazardShowcaseTest, UsesEveryEnemyTrapHazardAndPickupTemplate) {
    // Placed in the scene, or reached through a placed one (a shooter's bullet, a cloud's
    // meteor, the parts of a cage, an effect).
    std::set<std::string> reached;
    // A work list of files still to be scanned: it starts with the scene and grows with each
    // template newly found, so indirect references are followed to any depth.
    std::vector<std::string> todo = {"scenes/Showcase.json"};
    while (!todo.empty()) {
        const std::string file = todo.back();
        todo.pop_back();
        std::string error;
        auto text = engine->assets().ReadFile(file, error);
        ASSERT_TRUE(text) << error;
        // The opening quote is part of the key, so only strings that begin with templates/ match.
        const std::string key = "\"templates/";
        for (size_t at = text->find(key); at != std::string::npos; at = text->find(key, at + 1)) {
            const size_t end = text->find('"', at + 1);
            // at is the opening quote and end the closing one, so the path is cut out without
            // either: "templates/hazards/Bomb.json" yields templates/hazards/Bomb.json.
            const std::string path = text->substr(at + 1, end - at - 1);
            // insert reports true only for a path not seen before. Each template is therefore
            // queued once, and the loop ends even if templates refer to each other.
            if (reached.insert(path).second) todo.push_back(path);
        }
    }
    for (const char* family : {"enemies", "traps", "hazards", "pickups"})
        for (auto& entry :
             fs::directory_iterator(fs::path(RUNNER_SOURCE_ASSETS) / "templates" / family))
            if (entry.path().extension() == ".json") {
                // Built with forward slashes to match the spelling of the references collected
                // above.
                const std::string path =
                    std::string("templates/") + family + "/" + entry.path().filename().string();
                EXPECT_TRUE(reached.count(path)) << path << " is not in the showcase";
            }
}

TEST_F(HazardShowcaseTest, AFlyingHeroCanPlayItThrough) {
    // The flyer keeps high, flapping whenever it sinks below 2.5: over the floor's threats,
    // under the ceiling.
    pm->ChangeHero(CharacterHero::HeroRed);
    eng::Object* hero = pm->tfHeroPlay.Get();
    // The cap of 5400 steps ends the run if the hero gets stuck; the assertion after the loop then
    // tells where it stopped.
    for (int frame = 0; frame < 60 * 90 && !Finished(); ++frame) {
        // The velocity test gives one flap per descent: at height 2.4 a hero still rising is left
        // alone, while one at rest or sinking gets a press. Without it the button would be pressed
        // on each step spent below 2.5, driving the hero towards the ceiling.
        if (GameLevelManager::isPlayGame && hero->Position().y < 2.5f &&
            hero->GetComponent<eng::Rigidbody>()->Velocity().y <= 0)
            PlayerControlManager::instance->EventButtonJump();
        Step();
    }
    ASSERT_TRUE(Finished()) << "hero at " << hero->Position().x << ", " << hero->Position().y;
    // Finishing is not enough: the flight must also end with the full three lives.
    EXPECT_EQ(Lives(), 3);
}

}  // namespace
}  // namespace hazardtest
