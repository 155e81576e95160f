#pragma once
// A spinning hazard. Bullets do not affect it; the hero's body wears it down like any trap, and
// a contact that uses up its hit points (an energised hero ramming it) smashes it: it goes, as
// other traps do, rather than staying on as a saw that looks deadly and is harmless.
#include "engine/data/TypeRegistry.h"
#include "game/traps/TrapManager.h"

class TrapRotation : public TrapManager {
public:
    static void Describe(eng::TypeTable<TrapRotation>& t);

    /// Turns by speedRotation x step length about the depth axis.
    void FixedUpdate() override;

    void UndergoBulletPlayerAttack(int damage) override;

    float SpeedRotation() const { return speedRotation; }

private:
    /// Degrees per second; positive turns anticlockwise.
    float speedRotation = 0;
};
