/*
 * Looks up the five level displays once, in Awake, and later closes them through the same
 * references. OffAllDisplay calls each display's own Off method instead of hiding the panels
 * directly, so a display can also stop its routine, give back the game clock or drop the banner as
 * part of closing. A display that was not found is skipped, and the others are still closed.
 */
#include "game/ui/level/DisplayGameLevelManager.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "game/ui/level/DisplayAttributePlayer.h"
#include "game/ui/level/DisplayButtonScreenMain.h"
#include "game/ui/level/DisplayNotificationManager.h"
#include "game/ui/level/DisplayOtherManager.h"
#include "game/ui/level/DisplayPlayGame.h"

void DisplayGameLevelManager::Describe(eng::TypeTable<DisplayGameLevelManager>& t) {
    SingletonOnceScenes<DisplayGameLevelManager>::Describe(t);
    t.Op("OffAllDisplay", &DisplayGameLevelManager::OffAllDisplay);
}

void DisplayGameLevelManager::Awake() {
    SingletonOnceScenes<DisplayGameLevelManager>::Awake();
    eng::Object* root = GetObject();
    displayPlayGame = root->GetComponentInChildren<DisplayPlayGame>(true);
    displayAttributePlayer = root->GetComponentInChildren<DisplayAttributePlayer>(true);
    displayButtonScreenMain = root->GetComponentInChildren<DisplayButtonScreenMain>(true);
    displayNotificationManager = root->GetComponentInChildren<DisplayNotificationManager>(true);
    displayOtherManager = root->GetComponentInChildren<DisplayOtherManager>(true);
}

void DisplayGameLevelManager::OffAllDisplay() {
    if (auto* d = displayPlayGame.Get()) d->OffDisplayPlayGame();
    if (auto* d = displayAttributePlayer.Get()) d->OffDisplayAttributePlayer();
    if (auto* d = displayButtonScreenMain.Get()) d->OffDisplayButtonScreenMain();
    if (auto* d = displayNotificationManager.Get()) d->OffAllDisplayNotification();
    if (auto* d = displayOtherManager.Get()) d->OffAllDisplayOther();
}
