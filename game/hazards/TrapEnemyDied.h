#pragma once
// A zone that removes enemies from play: an enemy body entering its trigger area is
// deactivated, with no points, sound or effect. The player passes through unharmed.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

class TrapEnemyDied : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<TrapEnemyDied>& t);

    void OnTriggerEnter(eng::Collider* other) override;
};
