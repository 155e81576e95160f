/*
 * Awake binds Play to the click event of the button beside it, and Play looks up the sound manager
 * on each click.
 */
#include "game/ui/level/ButtonSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "game/services/SoundManager.h"

void ButtonSound::Describe(eng::TypeTable<ButtonSound>& t) {
    t.Field("acSound", &ButtonSound::acSound).Field("volumeSound", &ButtonSound::volumeSound);
}

void ButtonSound::Awake() {
    if (auto* button = GetObject()->GetComponent<eng::Button>())
        button->onClick.Add(this, [this] { Play(); });
}

void ButtonSound::Play() const {
    // The listener stays bound while the component is disabled, so the check belongs here.
    if (!Enabled()) return;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySfx(acSound, volumeSound);
}
