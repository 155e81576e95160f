#pragma once
// The finish point, on an object with a trigger area. The hero arriving during play finishes
// the level, and so does the active hero found at or past the finish's x during play; a boss
// arriving ends it as lost and disappears. Once the level has ended nothing here acts.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

class CheckPointFinishGame : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<CheckPointFinishGame>& t);

    /// The active hero at or past the finish's x while play is on finishes the level.
    void FixedUpdate() override;
    /// The party met is the object carrying the entering body.
    void OnTriggerEnter(eng::Collider* other) override;
};
