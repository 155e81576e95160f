#pragma once
// The click of an on-screen button: each click of the button on the same object plays acSound
// through the sound manager, so the sound switch silences it like every other effect.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class AudioClip;
}  // namespace eng

class ButtonSound : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<ButtonSound>& t);

    /// Listens to the button on its own object.
    void Awake() override;

    const eng::AudioClip* acSound = nullptr;
    float volumeSound = 1;

private:
    void Play() const;
};
