#pragma once
// A bullet's explosion effect: plays its animation once and then removes its own copy, so the
// effects that every shot leaves behind do not pile up in the level. The explosion clip calls
// EndEventAnimationExplosion at its end.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

class EffectExplosion : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<EffectExplosion>& t);

    /// Removes this effect's object at the end of the frame.
    void EndEventAnimationExplosion();
};
