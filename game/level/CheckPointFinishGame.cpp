#include "game/level/CheckPointFinishGame.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"

void CheckPointFinishGame::Describe(eng::TypeTable<CheckPointFinishGame>&) {}

void CheckPointFinishGame::OnTriggerEnter(eng::Collider* other) {
    // The party met is the object that carries the entering body (a boss's root, say).
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met) return;
    GameLevelManager* level = GameLevelManager::instance.Get();
    if (met->CompareTag("Player") && GameLevelManager::isPlayGame) {
        if (level) level->GameFinish();
        return;
    }
    if (met->Layer() == LayerManager::iLayerBoss) {
        // A boss that outruns the hero to the finish wins the level for itself.
        if (level) level->GameOver();
        met->SetActive(false);
    }
}
