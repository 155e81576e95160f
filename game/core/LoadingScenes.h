#pragma once
// The run-wide loading screen, on the object that carries the screen's widgets (its canvas and
// widget group). ShowLoading fades the screen in over the current scene, loads the new scene
// asynchronously while a progress bar and a "Loading" caption run, and fades out over the new
// scene. Fades and caption advance by one physics step length per rendered frame, not by game
// time, so they also run while the game's time is stopped. Reached as LoadingScenes::instance.
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Routine.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/Singleton.h"

namespace eng {
class Slider;
class Text;
class WidgetGroup;
}  // namespace eng

class LoadingScenes : public Singleton<LoadingScenes> {
public:
    static void Describe(eng::TypeTable<LoadingScenes>& t);

    /// The base step, then the screen hidden: alpha 0, passing input, not interactable.
    void Awake() override;

    /// Shows the screen and loads nameScenes; message goes to the message label. While a
    /// load runs, a further call is ignored (one scene change at a time) and answers false.
    bool ShowLoading(const std::string& nameScenes, const std::string& message);
    /// Loads "Menu Game" asynchronously without the screen.
    void ShowLoadingMainMenu();

    /// True from ShowLoading until the screen has faded out.
    bool IsLoading() const;

    /// The caption shown at caption step index, moving index on:
    /// 0 "Loading." 1 "Loading.." 2 "Loading..." 3 "Loading...." -1 "Loading", then 0 again.
    static const char* CaptionStep(int& index);

private:
    eng::Routine LoadingScene(std::string sceneLoad);
    /// The alpha change of one frame's fade step.
    float FadeStep() const;
    void Hide();

    eng::Ref<eng::Text> textMessage;
    eng::Ref<eng::Text> textLoading;
    eng::Ref<eng::Slider> sliderLoading;
    float speedEffect = 2;
    eng::Ref<eng::WidgetGroup> groupFade;
    eng::RoutineHandle loading_;
};
