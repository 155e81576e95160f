// The shipped pickup templates and animations: every file loads and checks clean, the game
// registers every kind, and each template's layer and body let it meet what its rules need
// (the player, other halos, coins, bullets), also as the shop's goods.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PickupTestSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Rigidbody.h"
#include "game/Register.h"
#include "game/pickups/ItemEnergy.h"
#include "game/pickups/ItemsBullet.h"
#include "game/pickups/ItemsCage.h"
#include "game/pickups/ItemsCoin.h"
#include "game/pickups/ItemsConfineInCage.h"
#include "game/pickups/ItemsHaloUndying.h"
#include "game/pickups/ItemsMagnet.h"
#include "game/pickups/ItemsRotation.h"

namespace pickuptest {
namespace {

using PickupTemplateTest = PickupTest;

// Returned paths are relative to the asset root, the form that CheckFile, ReadFile and Load are
// given below. Subfolders are not entered and the order is unspecified, so a caller must not rely
// on which file comes first. A missing folder makes the iterator throw, which fails the test
// instead of giving an empty list.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(RUNNER_SOURCE_ASSETS) + "/" + folder))
        if (entry.path().extension() == ".json")
            out.push_back(folder + "/" + entry.path().filename().string());
    return out;
}

TEST_F(PickupTemplateTest, EveryTemplateChecksClean) {
    std::vector<std::string> files = FilesIn("templates/pickups");
    // The lower bound keeps the loop below from passing on an empty or half-filled folder. It is
    // not an exact count, so adding a template needs no change here.
    EXPECT_GE(files.size(), 11u);
    for (const std::string& path : files)
        EXPECT_EQ(loader->CheckFile(path), std::vector<std::string>{}) << path;
}

TEST_F(PickupTemplateTest, EveryAnimationFileLoads) {
    std::vector<std::string> files = FilesIn("anim/pickups");
    EXPECT_GE(files.size(), 15u);
    for (const std::string& path : files) {
        // A failed read becomes empty text, so the assert reports the path and the reason before
        // the parser is handed anything. The assert also ends the test, leaving the remaining
        // files untried.
        std::string error, text = assets->ReadFile(path, error).value_or("");
        ASSERT_FALSE(text.empty()) << path << ": " << error;
        // The folder mixes two formats: a top-level "states" key marks a controller, and a file
        // without it is loaded as a clip.
        const bool controller = Json::parse(text).contains("states");
        const bool loaded = controller
                                ? assets->Load<eng::AnimatorController>(path, error) != nullptr
                                : assets->Load<eng::AnimationClip>(path, error) != nullptr;
        EXPECT_TRUE(loaded) << path << ": " << error;
    }
}

TEST_F(PickupTemplateTest, TheGameRegistersEveryKind) {
    // A separate registry, because the fixture has already filled the shared one with the pickups
    // and would hide a kind that RegisterGame leaves out.
    eng::TypeRegistry types;
    RegisterGame(types);
    for (const char* kind : {"ItemsCoin", "ItemsBullet", "ItemEnergy", "ItemsHaloUndying",
                             "ItemsMagnet", "ItemsCage", "ItemsConfineInCage", "ItemsRotation"})
        EXPECT_NE(types.Find(kind), nullptr) << kind;
    // The clip events reach the behaviours by name.
    EXPECT_NE(types.Find("ItemsBullet")->FindOperation("HideItemBullet"), nullptr);
    EXPECT_NE(types.Find("ItemsCage")->FindOperation("HideObjCage"), nullptr);
    EXPECT_NE(types.Find("ItemsHaloUndying")->FindOperation("HidedItems"), nullptr);
}

TEST_F(PickupTemplateTest, EachTemplateMeetsWhatItsRulesNeed) {
    const eng::ProjectSettings& s = rt->Settings();
    const int player = s.LayerNumber("Player");
    // The layer is read from a placed coin rather than by name, so the check follows the template
    // if it moves to another layer.
    const int coinLayer = Place("ItemsCoin", {0, 50})->Layer();
    // Each row pairs a template with the collider and body it must have. False under kinematic
    // means no Rigidbody at all, not just another body type. ItemsCage is the one row with a solid
    // collider.
    struct Case {
        const char* name;
        bool trigger;
        bool kinematic;  // moves by its transform and must meet resting pickups
    } cases[] = {{"ItemsCoin", true, false},       {"ItemsBulletRed", true, false},
                 {"ItemsBulletBlue", true, false}, {"ItemsBulletGreen", true, false},
                 {"ItemEnergy", true, false},      {"ItemsHaloUndying", true, true},
                 {"ItemsMagnet", true, true},      {"ItemsConfineInCage", true, false},
                 {"ItemsCage", false, false}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Object* o = Place(c.name, {x, 50});
        ASSERT_NE(o, nullptr);
        auto* collider = o->GetComponent<eng::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->IsTrigger(), c.trigger);
        EXPECT_TRUE(s.LayersCollide(o->Layer(), player));
        auto* body = o->GetComponent<eng::Rigidbody>();
        if (c.kinematic) {
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->Type(), eng::BodyType::Kinematic);
            // The layer is tested against itself: two pickups of one kind share a layer, and the
            // matrix can switch that pair off like any other.
            EXPECT_TRUE(s.LayersCollide(o->Layer(), o->Layer())) << "must meet its own kind";
            EXPECT_TRUE(s.LayersCollide(o->Layer(), coinLayer));
        } else {
            EXPECT_EQ(body, nullptr);
        }
        // Each copy is switched off and the next one placed 5 units further on, so the rows never
        // share a spot; the ninth stands at x 40.
        o->SetActive(false);
        x += 5;
    }
    // The cage stops bullets and, not being on a layer the undying protection switches off,
    // keeps a protected hero out too.
    eng::Object* cage = Place("ItemsCage", {0, 60});
    EXPECT_TRUE(s.LayersCollide(cage->Layer(), s.LayerNumber("BulletPlayer")));
    for (const char* off : {"Enemy", "Boss", "Trap"}) EXPECT_NE(cage->Layer(), s.LayerNumber(off));
    EXPECT_NE(cage->Layer(), s.LayerNumber("Floor")) << "a bullet would explode twice on it";
}

TEST_F(PickupTemplateTest, EachBulletTemplateIsForItsOwnHero) {
    struct Case {
        const char* name;
        CharacterHero hero;
    } cases[] = {{"ItemsBulletRed", CharacterHero::HeroRed},
                 {"ItemsBulletBlue", CharacterHero::HeroBlue},
                 {"ItemsBulletGreen", CharacterHero::HeroGreen}};
    // The copies can share one position because only the hero set in each template is read; no
    // step is run between them.
    for (const Case& c : cases) {
        ItemsBullet* item = PlaceKind<ItemsBullet>(c.name, {0, 50});
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->BulletHero(), c.hero) << c.name;
    }
}

// The shop copies its power-ups at the hero while the clock is stopped: each is taken as soon
// as the clock runs again.
TEST_F(PickupTemplateTest, ShopPowerUpsCreatedAtTheHeroAreTakenWhenTheClockRuns) {
    BuildLevel();
    eng::Object* hero = Stand(CharacterHero::HeroBlue, 0);
    // These steps run before the clock stops, so the hero has already settled into the level when
    // the pickups are copied onto it.
    Steps(5);
    eng::Time::timeScale = 0;
    // All three are placed exactly on the hero, so nothing has to move for them to overlap. Being
    // taken then depends only on a physics step being run.
    ItemEnergy* energy = PlaceKind<ItemEnergy>("ItemEnergy", hero->Position().xy());
    ItemsMagnet* magnet = PlaceKind<ItemsMagnet>("ItemsMagnet", hero->Position().xy());
    ItemsHaloUndying* halo = PlaceKind<ItemsHaloUndying>("ItemsHaloUndying", hero->Position().xy());
    ASSERT_TRUE(energy && magnet && halo);
    // Frames still run with a time scale of 0, but 1/60 s times 0 adds no game time, so none of
    // the three may be taken yet.
    for (int i = 0; i < 5; ++i) rt->Frame(1 / 60.f);
    EXPECT_TRUE(energy->GetObject()->ActiveSelf());
    EXPECT_FALSE(magnet->IsMagnet());
    EXPECT_FALSE(halo->IsEffect());

    eng::Time::timeScale = 1;
    // A single step must be enough for all three; running more would hide a pickup that is taken
    // late.
    Steps(1);
    // Being taken shows differently per kind: the energy switches its object off, while the magnet
    // and the halo are read through their own state.
    EXPECT_FALSE(energy->GetObject()->ActiveSelf());
    EXPECT_TRUE(pm->isPlayerEnergy);
    EXPECT_TRUE(magnet->IsMagnet());
    EXPECT_TRUE(halo->IsEffect());
    EXPECT_TRUE(pm->isPlayerUndying);
    // No clip event of theirs went unanswered.
    for (const auto& line : eng::Log::Lines())
        EXPECT_EQ(line.text.find("has no receiver"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace pickuptest
