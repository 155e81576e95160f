/*
 * Keeps bullet damage and body contact on separate paths, the first wearing down hpBoss until
 * BossFall, the second going straight to the level state, and locates the camera for bosses that
 * move with it.
 */
#include "game/bosses/BossManager.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "game/level/GameLevelManager.h"
#include "game/level/MainCameraGame.h"

void BossManager::Describe(eng::TypeTable<BossManager>& t) {
    t.Field("hpBoss", &BossManager::hpBoss);
}

void BossManager::UndergoBulletPlayerAttack(int damage) {
    if (hpBoss <= 0) return;  // already beaten: a later bullet of the same step finds nothing
    hpBoss -= damage;
    // With 10 points and hits of 4 the count runs 6, 2, -2, and the third hit fells the boss.
    if (hpBoss <= 0) BossFall();
}

void BossManager::UndergoCollisionPlayerAttack(int damageCollision) {
    (void)damageCollision;  // the body is untouchable: contacts only ever hurt the player
    PlayerUndergoDamage();
}

void BossManager::BossFall() {
    GetObject()->SetActive(false);
}

void BossManager::PlayerUndergoDamage() {
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
}

// Leaves out untouched when it returns false, so callers need a fallback of their own.
bool BossManager::MainCameraPosition(eng::Vec3& out) {
    if (MainCameraGame* level = MainCameraGame::instance.Get()) {
        out = level->GetObject()->Position();
        return true;
    }
    if (eng::Camera* camera = eng::Camera::Main()) {
        out = camera->GetObject()->Position();
        return true;
    }
    return false;
}
