#include "game/traps/RegisterHazards.h"

#include "engine/data/Fields.h"
#include "game/traps/TrapAllDied.h"
#include "game/traps/TrapBomb.h"
#include "game/traps/TrapBridgeFall.h"
#include "game/traps/TrapBulletMoveLeft.h"
#include "game/traps/TrapDiedMove.h"
#include "game/traps/TrapEnemyDied.h"
#include "game/traps/TrapMove.h"
#include "game/traps/TrapPlayerDied.h"
#include "game/traps/TrapTileBridge.h"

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
    types.Register<TrapBridgeFall>("TrapBridgeFall");
}
