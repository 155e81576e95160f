#pragma once
// The hazards and moving traps in the type table: kill zones, bomb, missile, shuttle, moving
// platform and crumbling bridge.
#include "engine/data/TypeRegistry.h"

void RegisterHazards(eng::TypeRegistry& types);
