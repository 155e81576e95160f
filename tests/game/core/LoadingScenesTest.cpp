/*
 * Drives a loading screen in a small test runtime, one rendered frame at a time, and checks what
 * the player would see: group alpha, input blocking, caption, message and progress. A test builds
 * the screen, asks for a scene and then advances frames, because the fade, the load and the
 * caption move on only as frames run. Expected values are frame counts, since the screen advances
 * by the fixed step per rendered frame and not by elapsed time. The list of requested scenes shows
 * when a load begins, and the active scene shows when it has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/LoadingScenes.h"

namespace {

using cataloguetest::Json;

class LoadingScenesTest : public cataloguetest::CatalogueTest {
protected:
    // The given fields go into the description of the loading object, so a test can set a property
    // such as speedEffect before the screen exists. After a Restart, call this again and use the
    // new pointer.
    LoadingScenes* Create(Json fields = Json::object()) {
        Build({LoadingObject(std::move(fields))});
        return LoadingScenes::instance.Get();
    }
    // Looks the object up by name on each call instead of keeping a pointer, so the helpers still
    // work after a Restart has replaced the objects.
    eng::WidgetGroup* Group() {
        return rt->FindObject("Loading")->GetComponent<eng::WidgetGroup>();
    }
    std::string Text(const char* name) {
        return rt->FindObject(name)->GetComponent<eng::Text>()->GetText();
    }
    float Progress() { return rt->FindObject("Progress")->GetComponent<eng::Slider>()->Value(); }
    // All three conditions matter: a group with alpha 0 that still blocked input would be
    // invisible and yet keep the player from using the scene below.
    bool Hidden() {
        eng::WidgetGroup* g = Group();
        return g->Alpha() == 0 && !g->BlocksInput() && !g->Interactable();
    }
    /// Frames until the screen is done; returns how many it took.
    int FramesToFinish(float dt = 1 / 60.f) {
        int frames = 0;
        // The limit of 500 frames turns a screen that never finishes into a wrong count instead of
        // an endless test. A screen that is not loading gives 0.
        while (LoadingScenes::instance->IsLoading() && frames < 500) {
            rt->Frame(dt);
            ++frames;
        }
        return frames;
    }
};

TEST_F(LoadingScenesTest, CreationHidesTheScreen) {
    Create();
    EXPECT_TRUE(Hidden());
    EXPECT_FALSE(LoadingScenes::instance->IsLoading());
}

TEST_F(LoadingScenesTest, FadeInTakesTwentyFiveFramesWhateverTheFrameRate) {
    // Physics step 0.02 and speedEffect 2: 0.04 per rendered frame.
    for (float dt : {1 / 30.f, 1 / 60.f, 1 / 144.f}) {
        LoadingScenes* loading = Create();
        loading->ShowLoading("Level 1", "Forest of Dawn");
        // ShowLoading takes the first fade step itself, before any frame runs. That is why 24 more
        // frames, not 25, reach full alpha: 0.04 * (24 + 1) = 1.
        EXPECT_NEAR(Group()->Alpha(), 0.04f, 1e-6f);
        EXPECT_TRUE(Group()->BlocksInput());
        EXPECT_TRUE(Group()->Interactable());
        EXPECT_EQ(Text("Message"), "Forest of Dawn");
        for (int frame = 1; frame <= 24; ++frame) {
            rt->Frame(dt);
            EXPECT_NEAR(Group()->Alpha(), 0.04f * (frame + 1), 1e-5f) << "frame " << frame;
        }
        // Compared exactly, unlike the steps before it: the fade must end on 1 itself and not on a
        // rounded sum of 25 steps.
        EXPECT_EQ(Group()->Alpha(), 1);
        EXPECT_TRUE(requested.empty()) << "the scene loads only once the screen is shown";
        rt->Frame(dt);
        EXPECT_EQ(requested, std::vector<std::string>{"Level 1"});
        EXPECT_EQ(Text("Caption"), "Loading");
        FramesToFinish(dt);
        // Names collect in this list, so it must be empty again before the next frame rate checks
        // that nothing was requested too early.
        requested.clear();
        Restart();
    }
}

TEST_F(LoadingScenesTest, CaptionCyclesThroughFiveSteps) {
    const std::pair<int, const char*> steps[] = {
        {0, "Loading."}, {1, "Loading.."}, {2, "Loading..."}, {3, "Loading...."}, {-1, "Loading"}};
    // CaptionStep takes the index by reference and moves it on, so each case passes its own copy.
    // Index 0 already gives one dot; the caption without dots belongs to -1.
    for (auto [before, caption] : steps) {
        int index = before;
        EXPECT_STREQ(LoadingScenes::CaptionStep(index), caption) << before;
    }
    std::vector<std::string> seen;
    // Eleven calls on one index cover two full cycles of five and the start of a third, which
    // shows that the wrap after four dots leads back through the plain caption.
    for (int index = 0, i = 0; i < 11; ++i) seen.push_back(LoadingScenes::CaptionStep(index));
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading....",
                                              "Loading", "Loading.", "Loading..", "Loading...",
                                              "Loading....", "Loading", "Loading."}));
}

TEST_F(LoadingScenesTest, AWholeLoadShowsProgressAndFadesOutOverTheNewScene) {
    LoadingScenes* loading = Create();
    // Held from before the load, so that the checks at the end concern this very object and not
    // another one found by name in the new scene.
    eng::Ref<eng::Object> screen = loading->GetObject();
    loading->ShowLoading("Level 1", "Go");
    for (int i = 0; i < 25; ++i) rt->Frame(1 / 60.f);  // faded in, load requested

    // The load reports its progress for three frames before the scene is active.
    std::vector<float> progress;
    // The progress is read before each frame, and once more after the loop for the frame that
    // activated the scene. The size limit ends the loop if the scene never becomes active.
    while (rt->ActiveScene()->Name() != "Level 1" && progress.size() < 10) {
        progress.push_back(Progress());
        rt->Frame(1 / 60.f);
    }
    progress.push_back(Progress());
    EXPECT_EQ(progress, (std::vector<float>{0, 0.5f, 0.9f})) << "never set to 1 at the end";
    EXPECT_EQ(Group()->Alpha(), 1) << "the new scene is still covered";
    EXPECT_EQ(Text("Caption"), "Loading") << "three frames are less than one caption step";

    EXPECT_EQ(FramesToFinish(), 26);  // 25 fade steps, then the end
    EXPECT_TRUE(Hidden());
    ASSERT_TRUE(screen) << "the screen survives the change that it caused";
    EXPECT_EQ(screen->GetScene(), rt->PersistentScene());
    EXPECT_EQ(rt->ActiveScene()->Name(), "Level 1");
}

class LoadingScenesCoarseStepTest : public LoadingScenesTest {
protected:
    eng::ProjectSettings Settings() const override {
        eng::ProjectSettings s;
        // With the usual step of 0.02 a caption step of half a second takes 25 frames, longer than
        // the load in these tests. With 0.25 it takes two.
        s.fixedStep = 0.25f;  // two frames per caption step, so a short load shows captions
        return s;
    }
};

TEST_F(LoadingScenesCoarseStepTest, CaptionStepsEveryHalfSecondOfStepLength) {
    LoadingScenes* loading = Create();
    loading->ShowLoading("Level 1", "Go");
    std::vector<std::string> captions;
    while (loading->IsLoading() && captions.size() < 50) {
        rt->Frame(1 / 60.f);
        // Records only changes, so the list gives the order of the captions and not how many
        // frames each one stayed.
        if (captions.empty() || captions.back() != Text("Caption"))
            captions.push_back(Text("Caption"));
    }
    // One fade step is now 2 * 0.25 = 0.5, so the first frame completes the fade with the caption
    // still at its initial "none". The next frame starts the load and sets "Loading".
    EXPECT_EQ(captions, (std::vector<std::string>{"none", "Loading", "Loading."}));
    EXPECT_TRUE(Hidden());
}

TEST_F(LoadingScenesTest, LoadingRunsWhileGameTimeIsStopped) {
    LoadingScenes* loading = Create();
    loading->ShowLoading("Level 1", "Go");
    const int running = FramesToFinish();
    EXPECT_EQ(running, 53);  // 25 frames in, 3 frames of loading, 25 frames out
    Restart();

    loading = Create();
    // Set after Create and before the request, so the fade in, the load and the fade out all run
    // with game time stopped. The count must equal the one measured with time running.
    eng::Time::timeScale = 0;  // paused or in the shop
    loading->ShowLoading("Level 1", "Go");
    EXPECT_EQ(FramesToFinish(), running);
    EXPECT_EQ(rt->ActiveScene()->Name(), "Level 1");
    EXPECT_TRUE(Hidden());
    // The time scale is shared state outside the fixture, so it is put back for the tests that
    // follow.
    eng::Time::timeScale = 1;
}

TEST_F(LoadingScenesTest, TheMainMenuLoadsWithoutTheScreen) {
    LoadingScenes* loading = Create();
    // The runtime starts in "Menu Game", so another scene has to be active first for the change to
    // the menu to be visible.
    rt->NewScene("Level 1");
    loading->ShowLoadingMainMenu();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Hidden());
        rt->Frame(1 / 60.f);
    }
    EXPECT_EQ(rt->ActiveScene()->Name(), "Menu Game");
    EXPECT_EQ(requested, std::vector<std::string>{"Menu Game"});
    // Caption and message still hold the texts they were built with, which shows that this path
    // does not touch the screen at all.
    EXPECT_EQ(Text("Caption"), "none");
    EXPECT_EQ(Text("Message"), "old");
    EXPECT_TRUE(Hidden());
}

TEST_F(LoadingScenesTest, ASecondRequestWhileLoadingIsIgnored) {
    LoadingScenes* loading = Create();
    loading->ShowLoading("Level 1", "One");
    for (int i = 0; i < 10; ++i) rt->Frame(1 / 60.f);
    loading->ShowLoading("Level 2", "Two");
    EXPECT_TRUE(
        eng::Log::Contains("LoadingScenes: already loading a scene; \"Level 2\" is not loaded"));
    EXPECT_EQ(Text("Message"), "One");
    // The call itself and ten frames make 11 steps of 0.04. A restarted fade would be back near
    // 0.04.
    EXPECT_NEAR(Group()->Alpha(), 0.44f, 1e-5f) << "the fade goes on undisturbed";
    FramesToFinish();
    EXPECT_EQ(requested, std::vector<std::string>{"Level 1"});

    // Once the first load has ended, the request that was refused before is accepted.
    loading->ShowLoading("Level 2", "Two");
    FramesToFinish();
    EXPECT_EQ(rt->ActiveScene()->Name(), "Level 2");
}

TEST_F(LoadingScenesTest, ANonPositiveSpeedSwitchesTheScreenAtOnce) {
    LoadingScenes* loading = Create({{"speedEffect", 0}});
    loading->ShowLoading("Level 1", "Go");
    EXPECT_EQ(Group()->Alpha(), 1);
    EXPECT_EQ(FramesToFinish(), 5);  // 3 loading (the first begins it), 1 out, the end
    EXPECT_TRUE(Hidden());
}

TEST_F(LoadingScenesTest, AFailedLoadFadesOutOverTheCurrentScene) {
    // Names in this set cannot be loaded, so the request fails while the screen already covers the
    // menu.
    missing.insert("Level 9");
    LoadingScenes* loading = Create();
    // The failure is expected, so log echo is off while it happens and on again afterwards.
    eng::Log::SetEcho(false);
    loading->ShowLoading("Level 9", "Go");
    FramesToFinish();
    eng::Log::SetEcho(true);
    EXPECT_EQ(rt->ActiveScene()->Name(), "Menu Game");
    EXPECT_TRUE(Hidden()) << "the menu can be used again";
}

}  // namespace
