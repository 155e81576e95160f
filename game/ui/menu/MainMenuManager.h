#pragma once
// The hub of the main menu scene: starts the menu music, shows the banner advert and holds the
// scene's two panels, the menu panel and the level-selection panel (map screen) with the level
// carousel. One per menu scene, reached as MainMenuManager::instance.
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/SingletonOnceScenes.h"
#include "game/ui/level/ReadOnlyRef.h"

namespace eng {
class AudioClip;
}

class DisplayMenuGame;
class DisplaySelectionMap;

class MainMenuManager : public SingletonOnceScenes<MainMenuManager> {
public:
    static void Describe(eng::TypeTable<MainMenuManager>& t);

    /// The base step, then the first panel of each kind on this object or below it.
    void Awake() override;
    /// The menu music through the sound manager, then the banner advert.
    void Start() override;

    /// Shows the level-selection panel.
    void OnDisplaySelectionMap();

    /// The menu panel, found at creation.
    ReadOnlyRef<DisplayMenuGame, MainMenuManager> displayMenuGame;
    /// The level-selection panel, found at creation.
    ReadOnlyRef<DisplaySelectionMap, MainMenuManager> displaySelectionMap;

    const eng::AudioClip* AcSoundBGMenuGame() const { return acSoundBGMenuGame; }
    float VolumeSoundBGMenuGame() const { return volumeSoundBGMenuGame; }

private:
    const eng::AudioClip* acSoundBGMenuGame = nullptr;
    float volumeSoundBGMenuGame = 1;
};
