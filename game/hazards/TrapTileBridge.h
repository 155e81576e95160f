#pragma once
// One tile of a crumbling bridge. It holds still (kinematic) and carries the hero until the
// bridge drops it: then its body goes dynamic and it moves to the "NoCollisionPlayer" layer,
// falling away under gravity and through the hero.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Rigidbody;
}

class TrapTileBridge : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<TrapTileBridge>& t);

    /// Finds its own body.
    void Awake() override;
    /// Makes the body kinematic: the tile holds still.
    void Start() override;

    /// Drops the tile.
    void TileFall();

private:
    eng::Ref<eng::Rigidbody> rig;
};
