/*
 * Runs the shared ageing and flight step on every physics step; the explosion goes straight to the
 * base.
 */
#include "game/player/bullets/BulletHeroGreen.h"

#include "engine/data/Fields.h"

void BulletHeroGreen::Describe(eng::TypeTable<BulletHeroGreen>& t) {
    (void)t;
}

void BulletHeroGreen::FixedUpdate() {
    FlyStep();
}

void BulletHeroGreen::BulletExplosion() {
    PlayerBulletManager::BulletExplosion();
}
