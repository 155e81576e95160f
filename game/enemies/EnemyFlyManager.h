#pragma once
// A fly group: a trigger area whose flying enemies (EnemyFly on its object or its active
// descendants) wait until a body tagged "Player" enters it; then every member flies off, and
// again each time the player enters. Killed members stay inactive.
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

class EnemyFly;

class EnemyFlyManager : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<EnemyFlyManager>& t);

    /// Gathers the members and holds each of them idle.
    void Start() override;
    /// A body tagged "Player" entering the area sends every member off on a new flight.
    void OnTriggerEnter(eng::Collider* other) override;

    const std::vector<eng::Ref<EnemyFly>>& ListObjEnemy() const { return listObjEnemy; }

private:
    std::vector<eng::Ref<EnemyFly>> listObjEnemy;
};
