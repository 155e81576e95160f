/*
 * Enters the hazards in the type table, each under its class name and none with a base, so a
 * hazard's fields and operations come from its own Describe alone.
 */
#include "game/hazards/RegisterHazards.h"

#include "engine/data/Fields.h"
#include "game/hazards/TrapAllDied.h"
#include "game/hazards/TrapBomb.h"
#include "game/hazards/TrapBridgeFall.h"
#include "game/hazards/TrapBulletMoveLeft.h"
#include "game/hazards/TrapDiedMove.h"
#include "game/hazards/TrapEnemyDied.h"
#include "game/hazards/TrapMove.h"
#include "game/hazards/TrapPlayerDied.h"
#include "game/hazards/TrapTileBridge.h"

void RegisterHazards(eng::TypeRegistry& types) {
    types.Register<TrapPlayerDied>("TrapPlayerDied");
    types.Register<TrapEnemyDied>("TrapEnemyDied");
    types.Register<TrapAllDied>("TrapAllDied");
    types.Register<TrapBomb>("TrapBomb");
    types.Register<TrapBulletMoveLeft>("TrapBulletMoveLeft");
    types.Register<TrapDiedMove>("TrapDiedMove");
    types.Register<TrapMove>("TrapMove");
    // Tiles before the bridge that gathers them.
    types.Register<TrapTileBridge>("TrapTileBridge");
    // The bridge gathers its tiles by type in Start, from its own object and the ones below it.
    types.Register<TrapBridgeFall>("TrapBridgeFall");
}
