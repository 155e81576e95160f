/*
 * Opens and closes the pause panel together with the game clock and the banner, either on request
 * or when the app goes to the background. Opening saves the time scale before stopping it and
 * closing gives it back, with holdsClock telling whether a saved value is in force. The home and
 * restart buttons close the screen first, so the clock runs again before a scene load is asked
 * for. The sound button flips the flag in the sound manager, and UpdateBtSound carries that flag
 * to both the image and the audio.
 */
#include "game/ui/level/DisplayGamePause.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerControlManager.h"
#include "game/services/AdmobManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/level/DisplayGameFinish.h"
#include "game/ui/level/DisplayGameLevelManager.h"
#include "game/ui/level/DisplayGameOver.h"
#include "game/ui/level/DisplayNotificationManager.h"
#include "game/ui/level/DisplayPanel.h"

void DisplayGamePause::Describe(eng::TypeTable<DisplayGamePause>& t) {
    t.Field("imageBTSound", &DisplayGamePause::imageBTSound)
        .Field("spriteOnSound", &DisplayGamePause::spriteOnSound)
        .Field("spriteOffSound", &DisplayGamePause::spriteOffSound)
        .Op("OnDisplayGamePause", &DisplayGamePause::OnDisplayGamePause)
        .Op("OffDisplayGamePause", &DisplayGamePause::OffDisplayGamePause)
        .Op("EventButtonExitPause", &DisplayGamePause::EventButtonExitPause)
        .Op("EventButtonHome", &DisplayGamePause::EventButtonHome)
        .Op("EventButtonSound", &DisplayGamePause::EventButtonSound)
        .Op("EventButtonRessetLevel", &DisplayGamePause::EventButtonRessetLevel);
}

void DisplayGamePause::Awake() {
    canvasGroup = GetObject()->GetComponent<eng::WidgetGroup>();
}

void DisplayGamePause::OnApplicationPause(bool paused) {
    // Ignores the return to the foreground, and a pause that arrives while the panel is already
    // up.
    if (!paused || DisplayPanel::IsShown(canvasGroup.Get())) return;
    // Only a level still under way: a result screen, the shop (whose clock is stopped
    // already) or a scene change have nothing left to hold.
    if (eng::Time::timeScale == 0) return;
    if (auto* loading = LoadingScenes::instance.Get(); loading && loading->IsLoading()) return;
    // With no hub or no result screens found, there is nothing to check and the pause screen
    // opens.
    if (auto* hub = DisplayGameLevelManager::instance.Get())
        if (auto* results = hub->displayNotificationManager.Get()) {
            auto* finish = results->displayGameFinish.Get();
            auto* over = results->displayGameOver.Get();
            if ((finish && DisplayPanel::IsShown(finish->Group())) ||
                (over && DisplayPanel::IsShown(over->Group())))
                return;
        }
    OnDisplayGamePause();
}

void DisplayGamePause::OnDisplayGamePause() {
    // A second opening without a close keeps the first saved value. Without this test it would
    // save the 0 set below, and closing would give back 1 instead of, say, a slow motion of 0.3.
    if (!holdsClock) {
        timeScaleBefore = eng::Time::timeScale;
        holdsClock = true;
    }
    eng::Time::timeScale = 0;
    if (auto* admob = AdmobManager::instance.Get()) admob->ShowBanner();
    DisplayPanel::Show(canvasGroup.Get());
    // The switch lives in the sound manager, so the button is brought in line with it at each
    // opening.
    UpdateBtSound();
}

void DisplayGamePause::OffDisplayGamePause() {
    // The clock as it was at opening (normal speed, or a boss's slow motion), never a stopped
    // one: opened over the other screen, it gives back normal speed as that one's closing would.
    eng::Time::timeScale = holdsClock && timeScaleBefore > 0 ? timeScaleBefore : 1;
    // Cleared once the line above has read it; a further close then sets the clock to 1 and not to
    // an old saved speed.
    holdsClock = false;
    if (auto* admob = AdmobManager::instance.Get()) admob->HideBanner();
    DisplayPanel::Hide(canvasGroup.Get());
}

void DisplayGamePause::EventButtonExitPause() {
    OffDisplayGamePause();
}

void DisplayGamePause::EventButtonHome() {
    OffDisplayGamePause();
    if (auto* loading = LoadingScenes::instance.Get()) loading->ShowLoadingMainMenu();
}

void DisplayGamePause::EventButtonSound() {
    SoundManager* sound = SoundManager::instance.Get();
    if (!sound) return;
    sound->isSound = !sound->isSound;
    UpdateBtSound();
}

void DisplayGamePause::EventButtonRessetLevel() {
    OffDisplayGamePause();
    // Nothing of the old level may play on while the loading screen covers it.
    GameLevelManager::isPlayGame = false;
    // Closing the screen has just set the clock running again, so input is cut before the reload
    // is asked for.
    if (auto* control = PlayerControlManager::instance.Get()) control->isPlayControl = false;
    if (auto* levels = LevelManager::instance.Get()) levels->LoadingLevelCurrentPlayGame();
}

void DisplayGamePause::UpdateBtSound() {
    SoundManager* sound = SoundManager::instance.Get();
    // Without a sound manager the button keeps the image it has.
    if (!sound) return;
    if (sound->isSound) {
        if (imageBTSound) imageBTSound->SetSprite(spriteOnSound);
        sound->OnSound();
    } else {
        if (imageBTSound) imageBTSound->SetSprite(spriteOffSound);
        sound->OffSound();
    }
}
