/*
 * Enters the level's components in the type registry, each under a string equal to its class name.
 */
#include "game/level/Register.h"

#include "engine/data/Fields.h"
#include "game/level/BackGroundEffect.h"
#include "game/level/CheckPointFinishGame.h"
#include "game/level/CheckPointManager.h"
#include "game/level/CheckPointStart.h"
#include "game/level/CloudEffect.h"
#include "game/level/GameLevelManager.h"
#include "game/level/MainCameraGame.h"
#include "game/level/TeachingHint.h"

void RegisterLevel(eng::TypeRegistry& types) {
    // The string is separate from the class name: renaming a class does not change it, and a
    // lookup by the old string fails once the string is edited.
    types.Register<GameLevelManager>("GameLevelManager");
    types.Register<CheckPointManager>("CheckPointManager");
    types.Register<CheckPointStart>("CheckPointStart");
    types.Register<CheckPointFinishGame>("CheckPointFinishGame");
    types.Register<MainCameraGame>("MainCameraGame");
    types.Register<BackGroundEffect>("BackGroundEffect");
    types.Register<CloudEffect>("CloudEffect");
    types.Register<TeachingHint>("TeachingHint");
}
