/*
 * Replaces both of the base's damage rules, so no hit lowers hpTrap or reaches TrapFall.
 */
#include "game/traps/TrapSpring.h"

#include "engine/data/Fields.h"
#include "game/player/PlayerManager.h"
#include "game/player/heroes/HeroManager.h"

void TrapSpring::Describe(eng::TypeTable<TrapSpring>& t) {
    t.Field("directionSpring", &TrapSpring::directionSpring)
        .Field("forceSpring", &TrapSpring::forceSpring);
}

void TrapSpring::UndergoBulletPlayerAttack(int) {}

void TrapSpring::UndergoCollisionPlayerAttack(int) {
    PlayerManager* player = PlayerManager::instance.Get();
    if (!player) return;
    // A direction of (0, 2) with force 5 throws with (0, 10): the direction's length counts too.
    const eng::Vec2 throwSpring = directionSpring * forceSpring;
    if (HeroManager* hero = player->Hero(player->characterHero)) hero->SpringThrow(throwSpring);
}

void TrapSpring::PlayerUndergoDamage() {}
