// The shipped enemy templates and animations: each file checks cleanly, each kind is placed
// on the layers and tags the game tests, dies with the shipped sound and effect, and every
// clip event it fires has a receiver.
#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/anim/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Register.h"
#include "game/enemies/EnemyTestSupport.h"

namespace enemytest {
namespace {

namespace fs = std::filesystem;

// Paths come back with the folder in front, such as templates/enemies/EnemyFly.json, the form the
// loader is given below. Subfolders are not searched, and the sort is there because directory
// order is unspecified. A missing folder makes the iterator throw.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (auto& entry : fs::directory_iterator(fs::path(RUNNER_SOURCE_ASSETS) / folder))
        if (entry.path().extension() == ".json")
            out.push_back(folder + "/" + entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class EnemyTemplatesTest : public EnemyTest {
protected:
    // Searches the log text whatever the line's level, so a clip event without a receiver counts
    // even if it was not logged as an error. The phrase must stay the same as in the engine's
    // message, or nothing would match.
    bool NoReceiverReported() const {
        for (auto& line : eng::Log::Lines())
            if (line.text.find("has no receiver") != std::string::npos) return false;
        return true;
    }
};

TEST_F(EnemyTemplatesTest, EveryTemplateChecksCleanly) {
    RegisterGame(eng::TypeRegistry::Get());  // as the runner registers the types
    std::vector<std::string> files = FilesIn("templates/enemies");
    // Without a lower bound an empty folder would pass, as the loop would have nothing to check.
    ASSERT_GE(files.size(), 9u);
    for (const std::string& file : files) {
        std::vector<std::string> problems = engine->loader().CheckFile(file);
        // A file's problems are joined into one message, and EXPECT lets the loop go on to the
        // next file.
        std::string all;
        for (auto& p : problems) all += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << file << ":" << all;
    }
}

TEST_F(EnemyTemplatesTest, EveryControllerLoadsWithItsClips) {
    int controllers = 0;
    for (const std::string& file : FilesIn("anim/enemies")) {
        std::string error;
        std::optional<std::string> data = engine->assets().ReadFile(file, error);
        ASSERT_TRUE(data) << error;
        // Controllers and clips share the folder, and the quoted key is what tells them apart.
        if (data->find("\"states\"") == std::string::npos) continue;  // a clip
        ++controllers;
        EXPECT_NE(engine->assets().Load<eng::AnimatorController>(file, error), nullptr) << error;
    }
    // An exact count, so adding or removing a controller means changing this number too.
    EXPECT_EQ(controllers, 6);
}

// The kind serves as template file name, component type name and test name; the effect is matched
// as the start of a root object's name.
struct Shipped {
    const char* kind;
    const char* effect;
};

class ShippedEnemyTest : public EnemyTemplatesTest,
                         public ::testing::WithParamInterface<Shipped> {};

TEST_P(ShippedEnemyTest, IsAnEnemyOnItsLayerAndDiesWithTheShippedSoundAndEffect) {
    const std::string kind = GetParam().kind;
    BuildScene({Enemy(kind, "Enemy", {3, 3})}, {3, 0});
    eng::Object* o = Find("Enemy");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Tag(), "Enemy");
    EXPECT_EQ(o->Layer(), LayerManager::iLayerEnemy);
    auto* enemy = o->GetComponent<EnemyManager>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->TypeName(), kind);
    ASSERT_NE(o->GetComponent<eng::Collider>(), nullptr);
    // Seen by the camera through its own renderer; animated by its own controller.
    ASSERT_NE(o->GetComponent<eng::SpriteRenderer>(), nullptr);
    ASSERT_NE(o->GetComponent<eng::Animator>(), nullptr);
    ASSERT_NE(o->GetComponent<eng::Animator>()->Controller(), nullptr);
    // At 0.02 seconds a step this is 1.2 seconds alive, so events fired before the death also
    // reach the receiver check at the end.
    Step(60);

    enemy->UndergoBulletPlayerAttack(1000);
    EXPECT_EQ(SfxPlaying(kSoundDied), 1);
    // Inactive copies count too, so exactly one was made. After the next wait the same call must
    // find none: an effect that was only deactivated would fail.
    EXPECT_EQ(Roots(GetParam().effect, false).size(), 1u);
    Step(60);
    EXPECT_FALSE(o->ActiveSelf());  // the creature: once its clip has hidden it
    EXPECT_TRUE(Roots(GetParam().effect, false).empty());  // the effect ends itself
    EXPECT_TRUE(NoReceiverReported());
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

// The last argument names each case after its kind; GoogleTest needs these names unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ShippedEnemyTest,
                         ::testing::Values(Shipped{"EnemyMoveLand", "EffectWalkerDied"},
                                           Shipped{"EnemyFly", "EffectEnemyDied"},
                                           Shipped{"EnemyHover", "EffectEnemyDied"},
                                           Shipped{"EnemyCute", "EffectEnemyDied"}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(EnemyTemplatesTest, TheHappyCreaturesClipHidesIt) {
    BuildScene({Enemy("EnemyCute", "Cute", {3, 3})}, {3, 0});
    auto* cute = Get<EnemyCute>("Cute");
    // Dies by the collision attack here, not by the bullet attack of the parameterised test, so
    // the clip on this path must hide the creature as well.
    cute->UndergoCollisionPlayerAttack(1);
    Step(60);
    EXPECT_FALSE(cute->GetObject()->ActiveSelf());
    EXPECT_TRUE(NoReceiverReported());
}

TEST_F(EnemyTemplatesTest, TheShippedGroupHoldsThreeFlies) {
    BuildScene({Json{{"template", "templates/enemies/EnemyFlyGroup.json"}, {"position", {5, 2}}}});
    auto* group = Get<EnemyFlyManager>("EnemyFlyGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ListObjEnemy().size(), 3u);
    // With no player in the scene the flies must still be waiting after the first step.
    for (auto& fly : group->ListObjEnemy()) EXPECT_FALSE(fly->IsAction());
    EXPECT_TRUE(group->GetObject()->GetComponent<eng::Collider>()->IsTrigger());
}

TEST_F(EnemyTemplatesTest, TheEnemyBulletsLayerMeetsThePlayerAndTheFloorButNoEnemy) {
    BuildScene({Json{{"template", "templates/enemies/BulletEnemy.json"}, {"position", {5, 3}}}});
    eng::Object* bullet = Find("BulletEnemy");
    ASSERT_NE(bullet, nullptr);
    const eng::ProjectSettings& settings = rt().Settings();
    const int layer = settings.LayerNumber("BulletEnemy");
    EXPECT_EQ(bullet->Layer(), layer);
    EXPECT_TRUE(bullet->GetComponent<eng::Collider>()->IsTrigger());
    // Without this interface on the bullet, an attack that looks for it finds nothing to hit.
    EXPECT_EQ(bullet->GetComponent<IUndergoPlayerAttack>(), nullptr);
    EXPECT_TRUE(settings.LayersCollide(layer, LayerManager::iLayerPlayer));
    EXPECT_TRUE(settings.LayersCollide(layer, LayerManager::iLayerFloor));
    EXPECT_FALSE(settings.LayersCollide(layer, LayerManager::iLayerEnemy));
    // Fired by the shipped hover to its left.
    const float x = bullet->Position().x;
    // One step is enough to show that the bullet flies left by itself, with no call to launch it.
    Step();
    EXPECT_LT(bullet->Position().x, x);
}

}  // namespace
}  // namespace enemytest
