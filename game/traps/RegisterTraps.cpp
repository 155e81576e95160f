/*
 * Enters the trap types in the type table, naming TrapManager as the base of those that derive
 * from it, so hpTrap is described once for them all.
 */
#include "game/traps/RegisterTraps.h"

#include "engine/data/Fields.h"
#include "game/traps/ElementMeteors.h"
#include "game/traps/ObjectBroken.h"
#include "game/traps/TrapManager.h"
#include "game/traps/TrapMeteors.h"
#include "game/traps/TrapRotation.h"
#include "game/traps/TrapSpring.h"
#include "game/traps/TrapWallBroken.h"

void RegisterAttackableTraps(eng::TypeRegistry& types) {
    // The kinds inherit the base's table, so the base goes first.
    types.Register<TrapManager>("TrapManager");
    types.Register<TrapRotation, TrapManager>("TrapRotation");
    types.Register<TrapSpring, TrapManager>("TrapSpring");
    types.Register<TrapWallBroken, TrapManager>("TrapWallBroken");
    types.Register<ElementMeteors, TrapManager>("ElementMeteors");
    // This type and the next derive straight from Behaviour, so they name no base and have no hit
    // points.
    types.Register<ObjectBroken>("ObjectBroken");
    types.Register<TrapMeteors>("TrapMeteors");
}
