/*
 * Writes a log line when an enemy's collider enters, changing no game state.
 */
#include "game/player/heroes/HeroRedLimitEffectEnergy.h"

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"

// Publishes no entries; the cast only marks the parameter as used.
void HeroRedLimitEffectEnergy::Describe(eng::TypeTable<HeroRedLimitEffectEnergy>& t) {
    (void)t;
}

void HeroRedLimitEffectEnergy::OnTriggerEnter(eng::Collider* other) {
    if (other && other->GetObject()->CompareTag("Enemy")) eng::Log::Info("Tieu Diet");
}
