/*
 * Removes the effect's own object when its clip calls the operation registered here by name.
 */
#include "game/player/bullets/EffectExplosion.h"

#include "engine/base/Runtime.h"
#include "engine/data/Fields.h"

void EffectExplosion::Describe(eng::TypeTable<EffectExplosion>& t) {
    t.Op("EndEventAnimationExplosion", &EffectExplosion::EndEventAnimationExplosion);
}

void EffectExplosion::EndEventAnimationExplosion() {
    eng::Runtime::Get().Remove(GetObject());
}
