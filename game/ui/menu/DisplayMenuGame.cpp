/*
 * Runs the main menu panel: shows it, matches its sound and quit buttons to the present state, and
 * hands over to the level-selection panel on start. Start and the UpdateDisplayerMenuGame op share
 * one refresh path. The sound setting lives in SoundManager, not here, so the button picture is
 * always drawn from that flag.
 */
#include "game/ui/menu/DisplayMenuGame.h"

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetGroup.h"
#include "game/services/AdmobManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/level/DisplayPanel.h"
#include "game/ui/menu/DisplaySelectionMap.h"
#include "game/ui/menu/MainMenuManager.h"

void DisplayMenuGame::Describe(eng::TypeTable<DisplayMenuGame>& t) {
    t.Field("imageBTSound", &DisplayMenuGame::imageBTSound)
        .Field("spriteOnSound", &DisplayMenuGame::spriteOnSound)
        .Field("spriteOffSound", &DisplayMenuGame::spriteOffSound)
        .Field("objBTQuit", &DisplayMenuGame::objBTQuit)
        .Op("UpdateDisplayerMenuGame", &DisplayMenuGame::UpdateDisplayerMenuGame)
        .Op("EventButtonSound", &DisplayMenuGame::EventButtonSound)
        .Op("EventBTStart", &DisplayMenuGame::EventBTStart)
        .Op("EventButtonQuit", &DisplayMenuGame::EventButtonQuit);
}

void DisplayMenuGame::Awake() {
    canvasGroup = GetObject()->GetComponent<eng::WidgetGroup>();
    if (!canvasGroup) eng::Log::Info("DisplayMenuGame: no WidgetGroup on its object");
}

void DisplayMenuGame::Start() {
    UpdateDisplayerMenuGame();
}

void DisplayMenuGame::UpdateDisplayerMenuGame() {
    OnPanelMenuGame();
    UpdateSound();
    UpdateQuit();
}

// The button is shown only where the platform lets the game quit.
void DisplayMenuGame::UpdateQuit() {
    if (eng::Object* quit = objBTQuit.Get()) quit->SetActive(eng::Platform::CanQuit());
}

void DisplayMenuGame::EventButtonQuit() {
    // Asked again here because the op can be run without the button being visible.
    if (!eng::Platform::CanQuit()) return;
    eng::Platform::RequestQuit();
}

void DisplayMenuGame::OnPanelMenuGame() {
    DisplayPanel::Show(canvasGroup.Get());
}

void DisplayMenuGame::OffPanelMenuGame() {
    DisplayPanel::Hide(canvasGroup.Get());
}

// Applies the flag without changing it, so the refresh can run again without flipping the sound.
// With no SoundManager the picture stays as it was too.
void DisplayMenuGame::UpdateSound() {
    SoundManager* sound = SoundManager::instance.Get();
    if (!sound) {
        eng::Log::Info("DisplayMenuGame: no SoundManager; the sound switch is not applied");
        return;
    }
    eng::Image* image = imageBTSound.Get();
    if (sound->isSound) {
        if (image) image->SetSprite(spriteOnSound);
        sound->OnSound();
    } else {
        if (image) image->SetSprite(spriteOffSound);
        sound->OffSound();
    }
}

void DisplayMenuGame::EventButtonSound() {
    SoundManager* sound = SoundManager::instance.Get();
    if (!sound) {
        eng::Log::Info("DisplayMenuGame: no SoundManager; the sound switch stays as it is");
        return;
    }
    // The flag must flip first, since UpdateSound chooses both the picture and the call from it.
    sound->isSound = !sound->isSound;
    UpdateSound();
}

void DisplayMenuGame::EventBTStart() {
    OffPanelMenuGame();
    MainMenuManager* hub = MainMenuManager::instance.Get();
    // A missing hub and a hub without a map panel both end in the same log line.
    if (DisplaySelectionMap* map = hub ? hub->displaySelectionMap.Get() : nullptr)
        map->OnPanelSelectionMap();
    else
        eng::Log::Info("DisplayMenuGame: no level-selection panel to open");
    // Reached whether or not a map panel was opened.
    if (AdmobManager* admob = AdmobManager::instance.Get()) admob->HideBanner();
}
