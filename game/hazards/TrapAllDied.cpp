/*
 * Sorts the bodies entering the zone by the layer of their object: enemies are switched off, the
 * player's death goes to the level manager, and other layers are ignored.
 */
#include "game/hazards/TrapAllDied.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"

void TrapAllDied::Describe(eng::TypeTable<TrapAllDied>&) {}

void TrapAllDied::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met) return;
    if (met->Layer() == LayerManager::iLayerEnemy) {
        // This bypasses EnemyFall, so there is no death sound or effect either.
        met->SetActive(false);
    } else if (met->Layer() == LayerManager::iLayerPlayer) {
        if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
    }
}
