/*
 * Ties each pickup class to the name it is registered under, in the registry the caller passes in.
 */
#include "game/pickups/RegisterPickups.h"

#include "engine/data/Fields.h"
#include "game/pickups/ItemEnergy.h"
#include "game/pickups/ItemsBullet.h"
#include "game/pickups/ItemsCage.h"
#include "game/pickups/ItemsCoin.h"
#include "game/pickups/ItemsConfineInCage.h"
#include "game/pickups/ItemsHaloUndying.h"
#include "game/pickups/ItemsMagnet.h"
#include "game/pickups/ItemsRotation.h"

// Class and name are written separately, so renaming a class does not change its registered name;
// a new pickup needs its own include and call.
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
