#pragma once
// The foundation's and saved progress's types in the type table.
#include "engine/data/TypeRegistry.h"

void RegisterCore(eng::TypeRegistry& types);
