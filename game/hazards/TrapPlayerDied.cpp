/*
 * Passes the player's death to the level manager when a body on the player layer enters, and does
 * nothing for other layers or without a level manager.
 */
#include "game/hazards/TrapPlayerDied.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"

void TrapPlayerDied::Describe(eng::TypeTable<TrapPlayerDied>&) {}

void TrapPlayerDied::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met || met->Layer() != LayerManager::iLayerPlayer) return;
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
}
