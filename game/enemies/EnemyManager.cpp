/*
 * Supplies the shared enemy behaviour: bullets wear down hpEnemy, while a body contact kills the
 * player and fells the enemy whatever hit points remain. Both end in the virtual EnemyFall, so a
 * derived class can replace the death and reuse the sound and effect helpers.
 */
#include "game/enemies/EnemyManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "game/level/GameLevelManager.h"
#include "game/services/SoundManager.h"

void EnemyManager::Describe(eng::TypeTable<EnemyManager>& t) {
    t.Field("hpEnemy", &EnemyManager::hpEnemy)
        .Field("point", &EnemyManager::point)
        .Field("objEffectEnemyDied", &EnemyManager::objEffectEnemyDied)
        .Field("volumeSoundDied", &EnemyManager::volumeSoundDied)
        .Field("acSoundDied", &EnemyManager::acSoundDied);
}

void EnemyManager::UndergoBulletPlayerAttack(int damage) {
    if (hpEnemy <= 0) return;  // already dead: a later bullet of the same step finds nothing
    hpEnemy -= damage;
    // Overshoot is fine: with 3 hit points and damage 2, the first bullet leaves 1, the second
    // leaves -1 and triggers the fall.
    if (hpEnemy <= 0) EnemyFall();
}

void EnemyManager::UndergoCollisionPlayerAttack(int damageCollision) {
    (void)damageCollision;  // ordinary enemies kill whatever the hero's body deals
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
    EnemyFall();
}

void EnemyManager::EnemyFall() {
    // The position first: the effect stands where the enemy was.
    const eng::Vec3 where = GetObject()->Position();
    GetObject()->SetActive(false);
    PlaySoundDied();
    // With no level present the points are skipped, but the effect below still appears.
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlussPoint(point);
    CreateEffectDied(where);
}

void EnemyManager::PlaySoundDied() const {
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfx(acSoundDied, volumeSoundDied);
}

void EnemyManager::CreateEffectDied(eng::Vec3 where) const {
    if (objEffectEnemyDied) eng::Instantiate(objEffectEnemyDied, where, 0.0f, nullptr);
}
