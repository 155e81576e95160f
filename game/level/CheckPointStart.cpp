/*
 * Registers no fields, since the marker's position is all it offers.
 */
#include "game/level/CheckPointStart.h"

#include "engine/data/Fields.h"

void CheckPointStart::Describe(eng::TypeTable<CheckPointStart>&) {}
