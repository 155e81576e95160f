#pragma once
// Level play's types in the type table: the level state, the checkpoints, the camera and the
// scenery.
#include "engine/data/TypeRegistry.h"

void RegisterLevel(eng::TypeRegistry& types);
