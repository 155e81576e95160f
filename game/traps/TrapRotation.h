#pragma once
// A spinning hazard. Bullets do not affect it and it never falls: once a contact has brought
// its hit points to 0 or below it keeps spinning and every later contact takes the "fallen"
// branch, so it never hurts the player again.
#include "engine/data/TypeRegistry.h"
#include "game/traps/TrapManager.h"

class TrapRotation : public TrapManager {
public:
    static void Describe(eng::TypeTable<TrapRotation>& t);

    /// Turns by speedRotation x step length about the depth axis.
    void FixedUpdate() override;

    void UndergoBulletPlayerAttack(int damage) override;

    float SpeedRotation() const { return speedRotation; }

protected:
    void TrapFall() override;

private:
    /// Degrees per second; positive turns anticlockwise.
    float speedRotation = 0;
};
