/*
 * Finds the pause screen and the shop once and closes both through their own Off methods.
 */
#include "game/ui/level/DisplayOtherManager.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"

void DisplayOtherManager::Describe(eng::TypeTable<DisplayOtherManager>& t) {
    t.Op("OffAllDisplayOther", &DisplayOtherManager::OffAllDisplayOther);
}

void DisplayOtherManager::Awake() {
    displayGamePause = GetObject()->GetComponentInChildren<DisplayGamePause>(true);
    displayShopGame = GetObject()->GetComponentInChildren<DisplayShopGame>(true);
}

void DisplayOtherManager::OffAllDisplayOther() {
    // Each Off writes the time scale even if its screen was closed.
    if (auto* pause = displayGamePause.Get()) pause->OffDisplayGamePause();
    if (auto* shop = displayShopGame.Get()) shop->OffDisplayShopGame();
}
