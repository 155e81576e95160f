#include "game/Register.h"

#include "engine/data/TypeRegistry.h"
#include "game/bosses/Register.h"
#include "game/core/Register.h"
#include "game/core/RegisterCatalogue.h"
#include "game/enemies/Register.h"
#include "game/hazards/RegisterHazards.h"
#include "game/level/Register.h"
#include "game/pickups/RegisterPickups.h"
#include "game/player/Register.h"
#include "game/services/Register.h"
#include "game/traps/RegisterTraps.h"
#include "game/ui/level/Register.h"
#include "game/ui/menu/Register.h"

void RegisterGame(eng::TypeRegistry& types) {
    // Foundation first: later folders' types derive from its bases and the player's bases
    // before the heroes (RegisterPlayer registers the heroes after its own types).
    RegisterCore(types);
    RegisterCatalogue(types);
    RegisterServices(types);
    RegisterLevel(types);
    RegisterPlayer(types);
    RegisterAttackableTraps(types);
    RegisterPickups(types);
    RegisterHazards(types);
    RegisterEnemies(types);
    RegisterBosses(types);
    RegisterUiLevel(types);
    RegisterUiMenu(types);
}
