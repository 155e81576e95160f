/*
 * Runs the shared ageing and flight step on every physics step.
 */
#include "game/player/bullets/BulletHeroRed.h"

#include "engine/data/Fields.h"

void BulletHeroRed::Describe(eng::TypeTable<BulletHeroRed>& t) {
    (void)t;
}

void BulletHeroRed::FixedUpdate() {
    FlyStep();
}
