#pragma once
// The player's types in the type table: the hubs and the heroes' base first, then the heroes
// and their bullets, which derive from them.
#include "engine/data/TypeRegistry.h"

void RegisterPlayer(eng::TypeRegistry& types);
