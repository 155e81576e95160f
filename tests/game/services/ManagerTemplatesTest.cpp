// The shipped templates of the run-wide managers and the loading screen: every key checked
// against the type table, and the menu scene's managers built from them working together.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServicesTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/AdsSystem.h"
#include "engine/render/Register.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/core/RegisterCatalogue.h"
#include "game/services/AdmobManager.h"
#include "game/services/SoundManager.h"

namespace {

using servicetest::Json;

// Both tests go through this list, so a template added here is checked key by key and also built
// into the menu scene.
const char* const kTemplates[] = {
    "templates/managers/LevelManager.json",
    "templates/managers/LoadingScenes.json",
    "templates/managers/SoundManager.json",
    "templates/managers/AdmobManager.json",
};

// Replaces the base fixture's empty asset folder with the shipped one, then registers the types
// and systems that the templates need.
class ManagerTemplatesTest : public servicetest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The project's own assets instead of the test's empty folder.
        loader.reset();
        assets = std::make_unique<eng::AssetStore>(RUNNER_SOURCE_ASSETS);
        loader = std::make_unique<eng::SceneLoader>(*rt, *assets);
        RegisterTypes();
        eng::RegisterRender(eng::TypeRegistry::Get(), *assets);
        RegisterCatalogue(eng::TypeRegistry::Get());
        rt->AddSystem(std::make_unique<eng::AudioSystem>(false));
        rt->AddSystem(std::make_unique<eng::AdsSystem>());
        rt->NewScene("Menu Game");
    }

    // Owned by the fixture, since the sound manager is handed a plain pointer and the clip has to
    // last while it plays.
    std::unique_ptr<eng::AudioClip> clip = Clip("shot", 1);
};

TEST_F(ManagerTemplatesTest, EveryTemplateIsSound) {
    for (const char* path : kTemplates) {
        std::vector<std::string> errors = loader->CheckFile(path);
        EXPECT_TRUE(errors.empty()) << path << ": " << (errors.empty() ? "" : errors.front());
    }
}

TEST_F(ManagerTemplatesTest, TheMenuScenesManagersWorkFromTheTemplates) {
    // The game manager has no template in the list, so it is written out here and placed ahead of
    // the others.
    Json objects =
        Json::array({{{"name", "GameManager"},
                      {"components", {{{"type", "GameManager"}, {"isScriptMain", true}}}}}});
    for (const char* path : kTemplates) objects.push_back({{"template", path}});
    Build(objects);

    LevelManager* levels = LevelManager::instance.Get();
    ASSERT_NE(levels, nullptr);
    // The next line reads the first level, so an empty list must stop the test here.
    ASSERT_FALSE(levels->allLevelGame.empty());
    EXPECT_FALSE(levels->allLevelGame[0].isLock());
    EXPECT_FALSE(levels->IsPlayEditMap());

    LoadingScenes* loading = LoadingScenes::instance.Get();
    ASSERT_NE(loading, nullptr);
    auto* group = loading->GetObject()->GetComponent<eng::WidgetGroup>();
    // Before any loading starts, the screen is invisible and lets input through to the menu below.
    // Showing it sets the message and begins to block input.
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->BlocksInput());
    loading->ShowLoading("Nowhere", "Get ready");
    EXPECT_EQ(loading->GetObject()->Find("Message")->GetComponent<eng::Text>()->GetText(),
              "Get ready");
    EXPECT_TRUE(group->BlocksInput());

    SoundManager* sound = SoundManager::instance.Get();
    ASSERT_NE(sound, nullptr);
    // Twelve plays are asked for with no frame in between, so none can finish and free its source.
    // The four beyond the pool must not add sources of their own.
    for (int i = 0; i < 12; ++i) sound->PlaySfx(clip.get(), 1);
    int playing = 0;
    for (auto& child : sound->GetObject()->Children())
        if (auto* source = child->GetComponent<eng::AudioSource>(); source && source->IsPlaying())
            ++playing;
    EXPECT_EQ(playing, 8) << "a pool of eight effect sources";
    // The background source is a child too and would be counted above if it were playing; this
    // confirms that all eight are effect sources.
    EXPECT_FALSE(
        sound->GetObject()->Find("Background")->GetComponent<eng::AudioSource>()->IsPlaying());

    AdmobManager* admob = AdmobManager::instance.Get();
    ASSERT_NE(admob, nullptr);
    // The identifiers are read only after the manager's first frame.
    rt->Frame(1 / 60.f);
    EXPECT_EQ(admob->BannerID(), "Andoid_ID_Admod_Banner_Video");
    EXPECT_EQ(admob->RewardAdID(), "Andoid_ID_Admod_Rewarded_Video");
    // All four managers must have moved out of the menu scene into the persistent one, which is
    // what lets them outlive a scene change.
    for (auto* o :
         {levels->GetObject(), loading->GetObject(), sound->GetObject(), admob->GetObject()})
        EXPECT_EQ(o->GetScene(), rt->PersistentScene()) << o->Name();
}

}  // namespace
