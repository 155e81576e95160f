#pragma once
// A coin: the hero's body entering it adds numberCoin coins to the saved progress (through the
// level state, which updates the status bar), plays its sound and deactivates it. An active
// magnet pulls coins towards the hero (ItemsMagnet moves them; the coin itself stays put).
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class AudioClip;
class Collider;
}  // namespace eng

class ItemsCoin : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<ItemsCoin>& t);

    /// A body on the Player layer collects the coin.
    void OnTriggerEnter(eng::Collider* other) override;

    int NumberCoin() const { return numberCoin; }

private:
    int numberCoin = 1;
    float volumeSoundCoin = 1;
    const eng::AudioClip* acSoundCoin = nullptr;  // optional
};
