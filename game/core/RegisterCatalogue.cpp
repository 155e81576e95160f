/*
 * Adds LevelManager and LoadingScenes to the given type registry under their own class names.
 */
#include "game/core/RegisterCatalogue.h"

#include "engine/data/Fields.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"

void RegisterCatalogue(eng::TypeRegistry& types) {
    types.Register<LevelManager>("LevelManager");
    types.Register<LoadingScenes>("LoadingScenes");
}
