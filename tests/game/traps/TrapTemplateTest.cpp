// The shipped trap templates and animations: every file loads and checks clean, each carries its
// kind on the layer the player's protection covers, and the game registers every kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AttackableTrapTestSupport.h"
#include "game/Register.h"
#include "game/core/LayerManager.h"

namespace traptest {
namespace {

class TrapTemplateTest : public TrapTest {};

TEST_F(TrapTemplateTest, EveryTrapTemplateChecksClean) {
    int files = 0;
    for (const char* folder : {"templates/traps", "anim/traps"}) {
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::string(RUNNER_SOURCE_ASSETS) + "/" + folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string path = std::string(folder) + "/" + entry.path().filename().string();
            if (std::string(folder) == "anim/traps") {
                std::string error;
                // Animations are only read here, with the reader's error shown on failure. The
                // loader's check below is for templates.
                EXPECT_TRUE(assets->ReadFile(path, error)) << path << ": " << error;
                continue;
            }
            ++files;
            // The check returns a list of problems, so an empty list means the template is
            // accepted, and a failure prints what is wrong.
            EXPECT_EQ(loader->CheckFile(path), std::vector<std::string>{}) << path;
        }
    }
    // Without a minimum an empty folder would pass. Five covers the four trap kinds and the meteor
    // drop; animations are not counted.
    EXPECT_GE(files, 5);
}

TEST_F(TrapTemplateTest, EachTemplateCarriesItsKindOnTheTrapLayer) {
    BuildHeroes(1);
    struct Case {
        const char* path;
        const char* kind;
    } cases[] = {
        {"templates/traps/TrapRotation.json", "TrapRotation"},
        {"templates/traps/TrapSpring.json", "TrapSpring"},
        {"templates/traps/TrapWallBroken.json", "TrapWallBroken"},
        {"templates/traps/ElementMeteors.json", "ElementMeteors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        eng::Object* o = Place(c.path, {0, 100});
        ASSERT_NE(o, nullptr);
        // Looked up through the shared base, so one loop serves all kinds; the type name then
        // tells which kind was actually found.
        auto* trap = o->GetComponent<TrapManager>();
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->TypeName(), c.kind);
        EXPECT_EQ(o->Layer(), LayerManager::iLayerTrap);
        EXPECT_EQ(trap->HpTrap(), 10);
        EXPECT_NE(o->GetComponent<eng::Collider>(), nullptr);
        // All cases use the same spot, so each trap is switched off before the next is placed.
        o->SetActive(false);
    }
    // The drop itself is no trap: the player's protection must not keep it from launching.
    eng::Object* drop = Place("templates/traps/TrapMeteors.json", {0, 100});
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetComponent<TrapManager>(), nullptr);
    EXPECT_NE(drop->Layer(), LayerManager::iLayerTrap);
    // The area must be a trigger, so that the hero flies in without being stopped by it.
    EXPECT_TRUE(drop->GetComponent<eng::Collider>()->IsTrigger());
}

TEST_F(TrapTemplateTest, TheGameRegistersEveryKindAfterItsBase) {
    // A fresh registry: the shared one already holds the traps registered by the fixture and would
    // hide a kind that the game itself forgot.
    eng::TypeRegistry types;
    RegisterGame(types);
    for (const char* kind : {"TrapRotation", "TrapSpring", "TrapWallBroken", "ElementMeteors"}) {
        const eng::TypeInfo* info = types.Find(kind);
        ASSERT_NE(info, nullptr) << kind;
        // The base is recorded by name, and it is through this link that a kind counts as a trap.
        EXPECT_EQ(info->base, "TrapManager") << kind;
    }
    for (const char* helper : {"TrapManager", "ObjectBroken", "TrapMeteors"})
        EXPECT_NE(types.Find(helper), nullptr) << helper;
    // Kinds derived elsewhere (the Duzid Orazo boss's dropped trap) find the base registered.
    if (const eng::TypeInfo* boss = types.Find("TrapBossDuzidOrazo")) {
        EXPECT_EQ(boss->base, "TrapManager");
        EXPECT_NE(boss->FindField("hpTrap"), nullptr);
    }
    ASSERT_NE(types.Find("ObjectBroken"), nullptr);
    // The piece's burst must be reachable by its name, not only through a direct call.
    EXPECT_NE(types.Find("ObjectBroken")->FindOperation("ActionObjectBroken"), nullptr);
}

}  // namespace
}  // namespace traptest
