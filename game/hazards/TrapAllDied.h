#pragma once
// A zone deadly to everyone, the usual pit under a gap: an enemy entering it is deactivated
// (no points), the player entering it loses a life.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

class TrapAllDied : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<TrapAllDied>& t);

    void OnTriggerEnter(eng::Collider* other) override;
};
