#pragma once
// Marks the level's start point: its object's position is where the hero begins.
#include "engine/base/Component.h"
#include "engine/data/TypeRegistry.h"

class CheckPointStart : public eng::Component {
public:
    static void Describe(eng::TypeTable<CheckPointStart>& t);
};
