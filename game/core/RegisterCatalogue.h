#pragma once
// The level catalogue's and the loading screen's types in the type table.
#include "engine/data/TypeRegistry.h"

void RegisterCatalogue(eng::TypeRegistry& types);
