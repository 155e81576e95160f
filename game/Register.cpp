#include "game/Register.h"

#include "engine/data/TypeRegistry.h"
#include "game/core/Register.h"
#include "game/core/RegisterCatalogue.h"
#include "game/level/Register.h"
#include "game/player/Register.h"
#include "game/services/Register.h"
#include "game/ui/level/Register.h"

void RegisterGame(eng::TypeRegistry& types) {
    // Foundation first: later folders' types derive from its bases and the player's bases
    // before the heroes (RegisterPlayer registers the heroes after its own types).
    RegisterCore(types);
    RegisterCatalogue(types);
    RegisterServices(types);
    RegisterLevel(types);
    RegisterPlayer(types);
    RegisterUiLevel(types);
}
