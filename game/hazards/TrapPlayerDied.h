#pragma once
// A kill zone: the player's body entering its trigger area costs a life. Which bodies reach it
// is the layer's business: on the "Trap" layer the undying protection keeps the hero out; on
// another layer (a pit under a gap) it kills a protected hero too.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

class TrapPlayerDied : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<TrapPlayerDied>& t);

    void OnTriggerEnter(eng::Collider* other) override;
};
