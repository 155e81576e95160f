/*
 * Finds the two menu panels at creation, asks for the banner at the start and begins the menu
 * music a frame later. Start only sets a flag and notes the frame number; Update plays the clip
 * when it first sees another number, then stays idle.
 */
#include "game/ui/menu/MainMenuManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/services/AdmobManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/menu/DisplayMenuGame.h"
#include "game/ui/menu/DisplaySelectionMap.h"

void MainMenuManager::Describe(eng::TypeTable<MainMenuManager>& t) {
    SingletonOnceScenes<MainMenuManager>::Describe(t);
    t.Field("acSoundBGMenuGame", &MainMenuManager::acSoundBGMenuGame)
        .Field("volumeSoundBGMenuGame", &MainMenuManager::volumeSoundBGMenuGame)
        .Op("OnDisplaySelectionMap", &MainMenuManager::OnDisplaySelectionMap);
}

void MainMenuManager::Awake() {
    SingletonOnceScenes<MainMenuManager>::Awake();
    // Inactive ones too: at creation the children of a scene's object are not yet marked
    // active in the hierarchy.
    displayMenuGame = GetObject()->GetComponentInChildren<DisplayMenuGame>(true);
    displaySelectionMap = GetObject()->GetComponentInChildren<DisplaySelectionMap>(true);
}

void MainMenuManager::Start() {
    musicPending_ = true;
    startFrame_ = eng::Time::frameCount;
    if (AdmobManager* admob = AdmobManager::instance.Get()) admob->ShowBanner();
}

void MainMenuManager::Update() {
    // Start and the first Update may share a frame, hence the comparison: armed in frame 7, the
    // music waits through frame 7 and starts in frame 8.
    if (!musicPending_ || eng::Time::frameCount == startFrame_) return;
    // Cleared before the lookup, so a missing SoundManager is logged once and not every frame.
    musicPending_ = false;
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySoundBG(acSoundBGMenuGame, volumeSoundBGMenuGame);
    else
        eng::Log::Info("MainMenuManager: no SoundManager; the menu plays no music");
}

void MainMenuManager::OnDisplaySelectionMap() {
    if (DisplaySelectionMap* map = displaySelectionMap.Get())
        map->OnPanelSelectionMap();
    else
        eng::Log::Info("MainMenuManager: no DisplaySelectionMap below the menu");
}
