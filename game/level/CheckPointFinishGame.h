#pragma once
// The finish point, on an object with a trigger area. The hero arriving during play finishes
// the level; a boss arriving ends it as lost and disappears.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

class CheckPointFinishGame : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<CheckPointFinishGame>& t);

    /// The party met is the object carrying the entering body.
    void OnTriggerEnter(eng::Collider* other) override;
};
