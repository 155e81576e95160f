/*
 * These tests pin down how two kinds of manager share one static instance record. The run-wide
 * kind keeps the first object marked isScriptMain, moves it to the persistent scene and removes
 * later copies during their Awake, while the per-scene kind hands the record to the newest object.
 * SetUp registers both test types under the names that the JSON scenes use, so it has to run
 * before anything is built. Scenes then come either straight from Build or through UseScenes and
 * LoadScene, and the tests compare the instance record with the objects left standing.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/data/Fields.h"
#include "game/core/GameManager.h"
#include "game/core/Singleton.h"
#include "game/core/SingletonOnceScenes.h"

namespace {

using coretest::Json;

/// A run-wide manager that counts the creation work it does after the base step.
class RunManager : public Singleton<RunManager> {
public:
    static void Describe(eng::TypeTable<RunManager>& t) { Singleton<RunManager>::Describe(t); }
    void Awake() override {
        // The base step has to come first, because it may remove this object. Removed() is only
        // worth asking afterwards, and a removed copy must not go on to do its own work.
        Singleton<RunManager>::Awake();
        if (Removed()) {
            ++removedInCreationStep;
            return;
        }
        ++ownSteps;
    }
    inline static int ownSteps = 0;
    inline static int removedInCreationStep = 0;
};

/// A per-scene manager with no fields of its own.
class SceneManager : public SingletonOnceScenes<SceneManager> {};

// The extra pair of braces makes components an array holding one object, not the object itself.
Json Manager(const std::string& name, const std::string& type, bool isScriptMain) {
    return {{"name", name}, {"components", {{{"type", type}, {"isScriptMain", isScriptMain}}}}};
}

class SingletonTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        eng::TypeRegistry::Get().Register<RunManager>("TestRunManager");
        eng::TypeRegistry::Get().Register<SceneManager>("TestSceneManager");
        // The counters are static and outlive a test, so without this reset the exact counts
        // expected below would include earlier tests.
        RunManager::ownSteps = 0;
        RunManager::removedInCreationStep = 0;
    }

    /// Scenes built from data by name, as the runtime loads them.
    void UseScenes(std::map<std::string, Json> scenes) {
        // Loading has two halves: the first looks the name up and returns a heap copy as an
        // untyped pointer, the second casts it back to Json and builds it. The cast holds because
        // the first half returns nothing but a Json or null. The map is captured by value, so it
        // outlives this call.
        rt->SetSceneSource(
            {[scenes](const std::string& name, std::string& error) -> std::shared_ptr<void> {
                 auto found = scenes.find(name);
                 if (found == scenes.end()) {
                     error = "no scene " + name;
                     return nullptr;
                 }
                 return std::make_shared<Json>(found->second);
             },
             [this](const std::shared_ptr<void>& prepared, std::string& error) {
                 return loader->BuildScene(Json{{"objects", *static_cast<Json*>(prepared.get())}},
                                           "test scene", error);
             }});
    }

    eng::Object* Find(const std::string& name) { return rt->FindObject(name); }

    std::vector<std::string> ActiveRootNames() const {
        std::vector<std::string> names;
        for (auto& r : rt->ActiveScene()->Roots())
            if (!r->Removed()) names.push_back(r->Name());
        return names;
    }
};

TEST_F(SingletonTest, SecondRunWideCopyInOneSceneIsRemovedDuringItsCreation) {
    Build({Manager("First", "TestRunManager", true), Manager("Second", "TestRunManager", true)});

    eng::Object* first = Find("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RunManager::instance.Get(), first->GetComponent<RunManager>());
    EXPECT_EQ(Find("Second"), nullptr);
    // Removed inside its own creation step, so the derived step saw it and stopped.
    EXPECT_EQ(RunManager::removedInCreationStep, 1);
    EXPECT_EQ(RunManager::ownSteps, 1);
    EXPECT_EQ(first->GetScene(), rt->PersistentScene());

    // A Ref reads as empty once its object is gone, so the check after the scene change cannot
    // touch a dangling pointer.
    eng::Ref<eng::Object> kept = first;
    rt->NewScene("Level 1");
    rt->Frame(1 / 60.f);
    ASSERT_TRUE(kept);
    EXPECT_EQ(RunManager::instance.Get(), kept->GetComponent<RunManager>());
}

TEST_F(SingletonTest, ReloadingTheMenuKeepsTheRunWideManagersAndDropsTheCopiesAtOnce) {
    UseScenes({{"Menu Game",
                {Manager("GameManager", "GameManager", true),
                 Manager("RunManager", "TestRunManager", true), Json{{"name", "Title"}}}},
               {"Level 1", Json::array({Json{{"name", "Ground"}}})}});
    ASSERT_TRUE(rt->LoadScene("Menu Game"));
    eng::Ref<GameManager> game = GameManager::instance;
    eng::Ref<RunManager> run = RunManager::instance;
    ASSERT_TRUE(game);
    ASSERT_TRUE(run);
    // The balance goes from 100 to 107, a figure that a freshly created manager would not show
    // after the reload.
    game->PlussCoin(7);

    ASSERT_TRUE(rt->LoadScene("Level 1"));
    rt->Frame(1 / 60.f);
    ASSERT_TRUE(rt->LoadScene("Menu Game"));

    // The copies are gone before any frame runs; the kept managers are the same objects.
    EXPECT_EQ(ActiveRootNames(), std::vector<std::string>{"Title"});
    ASSERT_TRUE(game);
    ASSERT_TRUE(run);
    EXPECT_EQ(GameManager::instance.Get(), game.Get());
    EXPECT_EQ(RunManager::instance.Get(), run.Get());
    // Still 1, because the reloaded copy returned from Awake before counting.
    EXPECT_EQ(RunManager::ownSteps, 1);
    EXPECT_EQ(game->GetCoin(), 107);
    rt->Frame(1 / 60.f);
    EXPECT_TRUE(game);
}

TEST_F(SingletonTest, WithoutScriptMainTheFirstStaysRecordedAndBothStayInTheScene) {
    Build({Manager("First", "TestRunManager", false), Manager("Second", "TestRunManager", false)});

    eng::Ref<eng::Object> first = Find("First");
    eng::Ref<eng::Object> second = Find("Second");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(RunManager::instance.Get(), first->GetComponent<RunManager>());
    // Neither copy is removed here, so both run their own step, yet the second does not overwrite
    // the record.
    EXPECT_EQ(RunManager::ownSteps, 2);
    EXPECT_EQ(first->GetScene(), rt->ActiveScene());

    // Tied to its scene: the record reads as empty once the object is gone, never dangling.
    rt->NewScene("Level 1");
    EXPECT_FALSE(first);
    EXPECT_FALSE(RunManager::instance);
}

TEST_F(SingletonTest, PerSceneInstanceIsTheNewestObject) {
    Build({Json{{"name", "A"}, {"components", {{{"type", "TestSceneManager"}}}}},
           Json{{"name", "B"}, {"components", {{{"type", "TestSceneManager"}}}}}});
    // B is listed after A, so its creation takes the record over.
    EXPECT_EQ(SceneManager::instance.Get(), Find("B")->GetComponent<SceneManager>());

    rt->NewScene("Level 1");
    Build({Json{{"name", "C"}, {"components", {{{"type", "TestSceneManager"}}}}}});
    EXPECT_EQ(SceneManager::instance.Get(), Find("C")->GetComponent<SceneManager>());
}

}  // namespace
