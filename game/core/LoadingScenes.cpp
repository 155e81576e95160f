/*
 * Runs a scene change behind a fading screen. ShowLoading prepares the widgets and starts the
 * LoadingScene routine, whose handle in loading_ makes further calls refuse until the routine has
 * ended. The routine fades in, requests the scene, moves the bar and caption once per frame until
 * the load is done, then fades out and hides the screen. Each widget is checked at every use, so a
 * missing one costs only its own part of the display.
 */
#include "game/core/LoadingScenes.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"

namespace {
const char* const kMenuScene = "Menu Game";
const char* const kCaption = "Loading";
constexpr float kCaptionInterval = 0.5f;
}  // namespace

void LoadingScenes::Describe(eng::TypeTable<LoadingScenes>& t) {
    Singleton<LoadingScenes>::Describe(t);
    t.Field("textMessage", &LoadingScenes::textMessage)
        .Field("textLoading", &LoadingScenes::textLoading)
        .Field("sliderLoading", &LoadingScenes::sliderLoading)
        .Field("speedEffect", &LoadingScenes::speedEffect)
        .Op("ShowLoadingMainMenu", &LoadingScenes::ShowLoadingMainMenu);
}

void LoadingScenes::Awake() {
    Singleton<LoadingScenes>::Awake();
    if (Removed()) return;  // a duplicate of the run-wide screen
    groupFade = GetObject()->GetComponent<eng::WidgetGroup>();
    if (!groupFade) eng::Log::Info("LoadingScenes: no WidgetGroup on its object; it cannot fade");
    // Has to follow the lookup above, because Hide works through groupFade.
    Hide();
}

const char* LoadingScenes::CaptionStep(int& index) {
    switch (index) {
        case 0:
            index = 1;
            return "Loading.";
        case 1:
            index = 2;
            return "Loading..";
        case 2:
            index = 3;
            return "Loading...";
        case 3:
            index = -1;
            return "Loading....";
        // The -1 left by the four-dot caption lands here, and so would any value outside 0 to 3,
        // which restarts the cycle.
        default:
            index = 0;
            return "Loading";
    }
}

bool LoadingScenes::IsLoading() const {
    // A handle whose routine has ended counts as not loading, so loading_ needs no clearing when a
    // load finishes.
    return loading_ && eng::Runtime::Get().RoutineRunning(loading_);
}

float LoadingScenes::FadeStep() const {
    // With speedEffect at 2 and a physics step of 0.02 this is 0.04, so a full fade takes about 25
    // frames.
    const float step = eng::Time::fixedDeltaTime * speedEffect;
    // A speed of 0 or less would never finish a fade; the screen then switches at once.
    return step > 0 ? step : 1.0f;
}

void LoadingScenes::Hide() {
    if (eng::WidgetGroup* group = groupFade.Get()) {
        group->SetAlpha(0);
        group->SetBlocksInput(false);
        group->SetInteractable(false);
    }
}

bool LoadingScenes::ShowLoading(const std::string& nameScenes, const std::string& message) {
    // Checked before any widget is touched, so a refused call leaves the running load's message
    // and alpha alone.
    if (IsLoading()) {
        eng::Log::Info("LoadingScenes: already loading a scene; \"" + nameScenes +
                       "\" is not loaded");
        return false;
    }
    if (eng::WidgetGroup* group = groupFade.Get()) {
        group->SetAlpha(0);
        group->SetBlocksInput(true);
        group->SetInteractable(true);
    }
    if (eng::Text* text = textMessage.Get()) text->SetText(message);
    loading_ = StartRoutine(LoadingScene(nameScenes));
    return true;
}

void LoadingScenes::ShowLoadingMainMenu() {
    eng::Runtime::Get().LoadSceneAsync(kMenuScene);
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait. Without a widget group both fade loops are skipped and the
// load starts at once.
eng::Routine LoadingScenes::LoadingScene(std::string sceneLoad) {
    // Fade in over the current scene.
    while (groupFade && groupFade->Alpha() < 1) {
        groupFade->SetAlpha(groupFade->Alpha() + FadeStep());
        co_await eng::NextFrame{};
    }

    std::shared_ptr<eng::SceneLoad> async = eng::Runtime::Get().LoadSceneAsync(sceneLoad);
    int index = 0;
    float timeCurrent = 0;
    const float timeMax = kCaptionInterval;
    if (eng::Text* caption = textLoading.Get()) caption->SetText(kCaption);
    // A load that is already done before a single frame has passed is handled as a failed one, so
    // the bar and the fade out are skipped.
    if (async->IsDone()) {
        eng::Log::Info("loi load scene");
        // Left shown, the screen would keep every touch from the game for good.
        Hide();
        co_return;
    }

    while (!async->IsDone()) {
        if (eng::Slider* slider = sliderLoading.Get()) slider->SetValue(async->Progress());
        timeCurrent += eng::Time::fixedDeltaTime;
        if (timeCurrent >= timeMax) {
            const char* shown = CaptionStep(index);
            if (eng::Text* caption = textLoading.Get()) caption->SetText(shown);
            timeCurrent = 0;
        }
        co_await eng::NextFrame{};
    }

    // Fade out over the new scene, which is active by now.
    while (groupFade && groupFade->Alpha() > 0) {
        groupFade->SetAlpha(groupFade->Alpha() - FadeStep());
        co_await eng::NextFrame{};
    }
    // The loop above changes only alpha; this call is what lets input through to the new scene.
    Hide();
}
