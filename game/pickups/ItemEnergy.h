#pragma once
// The energy power-up: the hero (tagged "Player") entering it during play starts or extends the
// player hub's energy mode with timeEffect seconds at ratePower, and the pickup is used up.
// Outside play (start wait, a death being played out, after the end) it is left untouched. The
// shop sells copies of it created where the hero stands.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class AudioClip;
class Collider;
}  // namespace eng

class ItemEnergy : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<ItemEnergy>& t);

    void OnTriggerEnter(eng::Collider* other) override;

    float TimeEffect() const { return timeEffect; }
    float RatePower() const { return ratePower; }

private:
    float timeEffect = 5;
    float ratePower = 1;
    float volumeAcItemsEat = 1;
    const eng::AudioClip* acItemsEat = nullptr;
};
