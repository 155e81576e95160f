/*
 * Carries the speed and direction a boss hands over just after creating it, ignores the player's
 * bullets, and on contact costs the player a life before deactivating itself.
 */
#include "game/bosses/BulletOfBossManager.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "game/level/GameLevelManager.h"

void BulletOfBossManager::Describe(eng::TypeTable<BulletOfBossManager>& t) {
    (void)t;  // speed and direction come from the boss at launch
}

// Only stores the values; it does not move the object itself.
void BulletOfBossManager::ActionBullet(float speed, eng::Vec2 direction) {
    speedMove = speed;
    directionMove = direction;
}

void BulletOfBossManager::UndergoBulletPlayerAttack(int damage) {
    (void)damage;  // boss bullets cannot be shot down
}

void BulletOfBossManager::UndergoCollisionPlayerAttack(int damageCollision) {
    (void)damageCollision;
    PlayerUndergoDamage();
    BulletFall();
}

void BulletOfBossManager::BulletFall() {
    GetObject()->SetActive(false);
}

void BulletOfBossManager::PlayerUndergoDamage() {
    // Without a level state the contact harms nobody, yet the bullet still goes.
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
}
