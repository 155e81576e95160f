#pragma once
// The level interface's types in the type table.
#include "engine/data/TypeRegistry.h"

void RegisterUiLevel(eng::TypeRegistry& types);
