#pragma once
// The interface root of a level scene. It finds the level's five displays below itself at
// creation, so every other part of the level reaches a display through the hub's instance:
//   DisplayGameLevelManager::instance->displayAttributePlayer->ShowCoin(coins);
//   DisplayGameLevelManager::instance->displayNotificationManager->displayGameOver
//       ->ShowDisplayGameOver(points);
#include "engine/data/TypeRegistry.h"
#include "game/core/ReadOnlyRef.h"
#include "game/core/SingletonOnceScenes.h"

class DisplayPlayGame;
class DisplayAttributePlayer;
class DisplayButtonScreenMain;
class DisplayNotificationManager;
class DisplayOtherManager;

class DisplayGameLevelManager : public SingletonOnceScenes<DisplayGameLevelManager> {
public:
    static void Describe(eng::TypeTable<DisplayGameLevelManager>& t);

    /// Becomes the scene's instance, then takes the first display of each kind found on its
    /// own object or anywhere below it (inactive ones included).
    void Awake() override;

    /// Hides every display: the entry effect, the status bar, the controls, the result
    /// screens, then the pause screen and the shop (which also restores the game clock). No
    /// banner advert stays shown.
    void OffAllDisplay();

    ReadOnlyRef<DisplayPlayGame, DisplayGameLevelManager> displayPlayGame;
    ReadOnlyRef<DisplayAttributePlayer, DisplayGameLevelManager> displayAttributePlayer;
    ReadOnlyRef<DisplayButtonScreenMain, DisplayGameLevelManager> displayButtonScreenMain;
    ReadOnlyRef<DisplayNotificationManager, DisplayGameLevelManager> displayNotificationManager;
    ReadOnlyRef<DisplayOtherManager, DisplayGameLevelManager> displayOtherManager;
};
