/*
 * Runs the shared ageing and flight step on every physics step.
 */
#include "game/player/bullets/BulletHeroBlue.h"

#include "engine/data/Fields.h"

void BulletHeroBlue::Describe(eng::TypeTable<BulletHeroBlue>& t) {
    (void)t;
}

void BulletHeroBlue::FixedUpdate() {
    FlyStep();
}
