#include "game/hazards/TrapEnemyDied.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"

void TrapEnemyDied::Describe(eng::TypeTable<TrapEnemyDied>&) {}

void TrapEnemyDied::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    // Out of play only: an enemy lost this way pays no points and leaves no effect.
    if (met && met->Layer() == LayerManager::iLayerEnemy) met->SetActive(false);
}
