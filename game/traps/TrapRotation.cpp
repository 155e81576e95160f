/*
 * Turns its object each fixed step; the empty bullet override leaves contact, under the base's
 * rule, to lower hpTrap.
 */
#include "game/traps/TrapRotation.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"

void TrapRotation::Describe(eng::TypeTable<TrapRotation>& t) {
    t.Field("speedRotation", &TrapRotation::speedRotation);
}

void TrapRotation::FixedUpdate() {
    GetObject()->Rotate(speedRotation * eng::Time::fixedDeltaTime);
}

void TrapRotation::UndergoBulletPlayerAttack(int) {}
