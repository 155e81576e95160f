#include "game/Register.h"

#include "engine/data/TypeRegistry.h"

void RegisterGame(eng::TypeRegistry& types) { (void)types; }
