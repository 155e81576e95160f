/*
 * Both kinds of hit lower the same hpTrap, and the outcome goes through the virtual TrapFall and
 * PlayerUndergoDamage, so a kind can change either without repeating the counting.
 */
#include "game/traps/TrapManager.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "game/level/GameLevelManager.h"

void TrapManager::Describe(eng::TypeTable<TrapManager>& t) {
    t.Field("hpTrap", &TrapManager::hpTrap);
}

void TrapManager::UndergoBulletPlayerAttack(int damage) {
    if (hpTrap <= 0) return;
    hpTrap -= damage;
    // From 10 points, bullets of 4 leave 6, 2 and -2; the third ends the trap.
    if (hpTrap <= 0) TrapFall();
}

void TrapManager::UndergoCollisionPlayerAttack(int damageCollision) {
    // No guard: contacts keep counting down, which only a trap that outlives its end shows.
    hpTrap -= damageCollision;
    if (hpTrap <= 0)
        TrapFall();
    else
        PlayerUndergoDamage();
}

void TrapManager::TrapFall() {
    GetObject()->SetActive(false);
}

void TrapManager::PlayerUndergoDamage() {
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
}
