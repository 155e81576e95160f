#pragma once
// The hub of the main menu scene: starts the menu music (once its first frame is on screen),
// shows the banner advert and holds the scene's two panels, the menu panel and the level-selection
// panel (map screen) with the level carousel. One per menu scene, reached as
// MainMenuManager::instance.
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/ReadOnlyRef.h"
#include "game/core/SingletonOnceScenes.h"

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
    /// The banner advert; the menu music waits for the next frame.
    void Start() override;
    /// Starts the menu music on the frame after the first: readying a long clip for the sound
    /// device takes a while, and the menu's first picture is not to wait for it.
    void Update() override;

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
    bool musicPending_ = false;
    unsigned long long startFrame_ = 0;
};
