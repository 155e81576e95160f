#pragma once
// The heroes' and their bullets' types in the type table. Called by RegisterPlayer after the
// player's own bases (PlayerBehaviour) are registered, since the heroes inherit their table.
#include "engine/data/TypeRegistry.h"

void RegisterHeroes(eng::TypeRegistry& types);
