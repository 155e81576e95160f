#pragma once
// The sound, advertising and link types in the type table.
#include "engine/data/TypeRegistry.h"

void RegisterServices(eng::TypeRegistry& types);
