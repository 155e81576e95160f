#include "game/traps/RegisterPickups.h"

#include "engine/data/Fields.h"
#include "game/traps/ItemEnergy.h"
#include "game/traps/ItemsBullet.h"
#include "game/traps/ItemsCage.h"
#include "game/traps/ItemsCoin.h"
#include "game/traps/ItemsConfineInCage.h"
#include "game/traps/ItemsHaloUndying.h"
#include "game/traps/ItemsMagnet.h"
#include "game/traps/ItemsRotation.h"

void RegisterPickups(eng::TypeRegistry& types) {
    types.Register<ItemsCoin>("ItemsCoin");
    types.Register<ItemsBullet>("ItemsBullet");
    types.Register<ItemEnergy>("ItemEnergy");
    types.Register<ItemsHaloUndying>("ItemsHaloUndying");
    types.Register<ItemsMagnet>("ItemsMagnet");
    types.Register<ItemsCage>("ItemsCage");
    types.Register<ItemsConfineInCage>("ItemsConfineInCage");
    types.Register<ItemsRotation>("ItemsRotation");
}
