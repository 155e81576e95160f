#include "game/traps/TrapSpring.h"

#include "engine/data/Fields.h"
#include "game/player/PlayerManager.h"
#include "game/player/heroes/HeroBlueManager.h"
#include "game/player/heroes/HeroGreenManager.h"
#include "game/player/heroes/HeroRedManager.h"

void TrapSpring::Describe(eng::TypeTable<TrapSpring>& t) {
    t.Field("directionSpring", &TrapSpring::directionSpring)
        .Field("forceSpring", &TrapSpring::forceSpring);
}

void TrapSpring::UndergoBulletPlayerAttack(int) {}

void TrapSpring::UndergoCollisionPlayerAttack(int) {
    PlayerManager* player = PlayerManager::instance.Get();
    if (!player) return;
    const eng::Vec2 throwSpring = directionSpring * forceSpring;
    switch (player->characterHero()) {
        case CharacterHero::HeroRed:
            if (HeroRedManager* red = player->heroRedManager.Get()) red->Velocity(throwSpring);
            break;
        case CharacterHero::HeroBlue:
            if (HeroBlueManager* blue = player->heroBlueManager.Get())
                blue->AddForce(throwSpring * kForceScaleHeroBlue);
            break;
        case CharacterHero::HeroGreen:
            // The green hero only reverses its gravity; the vector plays no part for it.
            if (HeroGreenManager* green = player->heroGreenManager.Get())
                green->AddForce(throwSpring);
            break;
        default:
            break;
    }
}

void TrapSpring::PlayerUndergoDamage() {}
