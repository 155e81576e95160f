/*
 * Adds LayerManager and GameManager to the type registry under their own class names.
 */
#include "game/core/Register.h"

#include "engine/data/Fields.h"
#include "game/core/GameManager.h"
#include "game/core/LayerManager.h"

void RegisterCore(eng::TypeRegistry& types) {
    types.Register<LayerManager>("LayerManager");
    types.Register<GameManager>("GameManager");
}
