#include "game/level/CheckPointFinishGame.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerManager.h"

void CheckPointFinishGame::Describe(eng::TypeTable<CheckPointFinishGame>&) {}

void CheckPointFinishGame::FixedUpdate() {
    // A hero that is already in the area or beyond the finish when play resumes (revived at the
    // camera, which looks ahead) never enters the area again: passing the finish's x counts.
    if (!GameLevelManager::isPlayGame) return;
    GameLevelManager* level = GameLevelManager::instance.Get();
    PlayerManager* player = PlayerManager::instance.Get();
    if (!level || level->IsLevelOver() || !player) return;
    eng::Object* hero = player->tfHeroPlay.Get();
    if (hero && hero->Position().x >= GetObject()->Position().x) level->GameFinish();
}

void CheckPointFinishGame::OnTriggerEnter(eng::Collider* other) {
    // The party met is the object that carries the entering body (a boss's root, say).
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met) return;
    GameLevelManager* level = GameLevelManager::instance.Get();
    // The end is final: after it, nothing here changes the result.
    if (level && level->IsLevelOver()) return;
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
