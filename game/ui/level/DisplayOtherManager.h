#pragma once
// Holds the two overlay screens the control panel opens, the pause screen and the shop, found
// on its own object or below it at creation. Both stop the game clock while open.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/ReadOnlyRef.h"
#include "game/ui/level/DisplayGamePause.h"
#include "game/ui/level/DisplayShopGame.h"

class DisplayOtherManager : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<DisplayOtherManager>& t);

    /// Takes the first pause screen and the first shop found on its own object or anywhere
    /// below it (inactive ones included).
    void Awake() override;

    /// Hides the pause screen, then the shop; each restores the game clock and hides the
    /// banner advert.
    void OffAllDisplayOther();

    ReadOnlyRef<DisplayGamePause, DisplayOtherManager> displayGamePause;
    ReadOnlyRef<DisplayShopGame, DisplayOtherManager> displayShopGame;
};
