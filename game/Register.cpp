#include "game/Register.h"

#include "engine/data/TypeRegistry.h"
#include "game/core/Register.h"

void RegisterGame(eng::TypeRegistry& types) {
    // Foundation first: later folders' types derive from its bases.
    RegisterCore(types);
}
