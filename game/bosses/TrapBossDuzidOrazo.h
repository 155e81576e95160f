#pragma once
// The trap the Duzid Orazo boss drops: it sinks at speedMove until a Floor body stays in its
// trigger area, then rests there. Dropped over a gap, it goes away once it has sunk wholly
// below the camera's lower limit, instead of sinking for ever. It is an ordinary attackable
// trap otherwise.
#include "engine/data/TypeRegistry.h"
#include "game/traps/TrapManager.h"

namespace eng {
class Collider;
}

class TrapBossDuzidOrazo : public TrapManager {
public:
    static void Describe(eng::TypeTable<TrapBossDuzidOrazo>& t);

    /// Starts sinking.
    void Start() override;
    /// While sinking: down by speedMove x step length; deactivated once out of sight below.
    void FixedUpdate() override;
    /// A Floor body in the trigger area stops the sinking for good.
    void OnTriggerStay(eng::Collider* other) override;

    /// The same rule as every attackable trap.
    void UndergoCollisionPlayerAttack(int damageCollision) override;

    bool IsActionMove() const { return isActionMove; }

private:
    float speedMove = 2;
    bool isActionMove = false;
};
