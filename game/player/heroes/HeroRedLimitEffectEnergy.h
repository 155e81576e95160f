#pragma once
// A marker area near the red hero that notes, in the diagnostic log, every enemy entering it.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

class HeroRedLimitEffectEnergy : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<HeroRedLimitEffectEnergy>& t);

    /// Logs "Tieu Diet" for a collider tagged "Enemy"; nothing else.
    void OnTriggerEnter(eng::Collider* other) override;
};
