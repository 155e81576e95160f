/*
 * Enters the twelve level-interface component classes in the caller's type table, each under a
 * text name spelled exactly like its class. The function keeps nothing itself, so the table passed
 * in holds the whole result.
 */
#include "game/ui/level/Register.h"

#include "game/ui/level/ButtonKeyShortcut.h"
#include "game/ui/level/ButtonSound.h"
#include "game/ui/level/DisplayAttributePlayer.h"
#include "game/ui/level/DisplayButtonScreenMain.h"
#include "game/ui/level/DisplayGameFinish.h"
#include "game/ui/level/DisplayGameLevelManager.h"
#include "game/ui/level/DisplayGameOver.h"
#include "game/ui/level/DisplayGamePause.h"
#include "game/ui/level/DisplayNotificationManager.h"
#include "game/ui/level/DisplayOtherManager.h"
#include "game/ui/level/DisplayPlayGame.h"
#include "game/ui/level/DisplayShopGame.h"

// The compiler does not check the text against the class in the angle brackets: a misspelt name
// still builds, and the class is then entered under the wrong name. A new component of this
// interface needs its header above and a line here.
void RegisterUiLevel(eng::TypeRegistry& types) {
    types.Register<DisplayGameLevelManager>("DisplayGameLevelManager");
    types.Register<DisplayPlayGame>("DisplayPlayGame");
    types.Register<DisplayAttributePlayer>("DisplayAttributePlayer");
    types.Register<DisplayButtonScreenMain>("DisplayButtonScreenMain");
    types.Register<DisplayNotificationManager>("DisplayNotificationManager");
    types.Register<DisplayGameFinish>("DisplayGameFinish");
    types.Register<DisplayGameOver>("DisplayGameOver");
    types.Register<DisplayOtherManager>("DisplayOtherManager");
    types.Register<DisplayGamePause>("DisplayGamePause");
    types.Register<DisplayShopGame>("DisplayShopGame");
    types.Register<ButtonKeyShortcut>("ButtonKeyShortcut");
    types.Register<ButtonSound>("ButtonSound");
}
