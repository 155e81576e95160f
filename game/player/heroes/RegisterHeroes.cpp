/*
 * Enters the heroes, the marker area and the bullets in the type table under their string names. A
 * second template argument names the type whose table the new one inherits, so a base has to be
 * registered before the types built on it.
 */
#include "game/player/heroes/RegisterHeroes.h"

#include "engine/data/Fields.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/BulletHeroBlue.h"
#include "game/player/bullets/BulletHeroGreen.h"
#include "game/player/bullets/BulletHeroRed.h"
#include "game/player/bullets/EffectExplosion.h"
#include "game/player/bullets/PlayerBulletManager.h"
#include "game/player/heroes/HeroBlueManager.h"
#include "game/player/heroes/HeroGreenManager.h"
#include "game/player/heroes/HeroRedLimitEffectEnergy.h"
#include "game/player/heroes/HeroRedManager.h"

void RegisterHeroes(eng::TypeRegistry& types) {
    // The heroes inherit PlayerBehaviour's table, registered before this by RegisterPlayer;
    // their shared base HeroManager is no type of its own: each hero describes its entries.
    types.Register<HeroRedManager, PlayerBehaviour>("HeroRedManager");
    types.Register<HeroBlueManager, PlayerBehaviour>("HeroBlueManager");
    types.Register<HeroGreenManager, PlayerBehaviour>("HeroGreenManager");
    types.Register<HeroRedLimitEffectEnergy>("HeroRedLimitEffectEnergy");

    // Must stay ahead of the three bullets below, which inherit its table.
    types.Register<PlayerBulletManager>("PlayerBulletManager");
    types.Register<BulletHeroRed, PlayerBulletManager>("BulletHeroRed");
    types.Register<BulletHeroBlue, PlayerBulletManager>("BulletHeroBlue");
    types.Register<BulletHeroGreen, PlayerBulletManager>("BulletHeroGreen");
    // Has no second argument, so it inherits no table from the types above and its place among
    // them is free.
    types.Register<EffectExplosion>("EffectExplosion");
}
