/*
 * Ties each behaviour class of the main menu to the string key under which the type registry knows
 * it; each key here is spelled exactly like its class.
 */
#include "game/ui/menu/Register.h"

#include "engine/data/Fields.h"
#include "game/ui/menu/BoardShowLevelGame.h"
#include "game/ui/menu/DisplayMenuGame.h"
#include "game/ui/menu/DisplaySelectionMap.h"
#include "game/ui/menu/MainMenuManager.h"
#include "game/ui/menu/SelectionLevel.h"

void RegisterUiMenu(eng::TypeRegistry& types) {
    types.Register<MainMenuManager>("MainMenuManager");
    types.Register<DisplayMenuGame>("DisplayMenuGame");
    types.Register<DisplaySelectionMap>("DisplaySelectionMap");
    types.Register<SelectionLevel>("SelectionLevel");
    types.Register<BoardShowLevelGame>("BoardShowLevelGame");
}
