/*
 * Turns one touch by a body on the Player layer into coins, a sound and a deactivated pickup.
 */
#include "game/pickups/ItemsCoin.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"
#include "game/services/SoundManager.h"

void ItemsCoin::Describe(eng::TypeTable<ItemsCoin>& t) {
    t.Field("numberCoin", &ItemsCoin::numberCoin)
        .Field("volumeSoundCoin", &ItemsCoin::volumeSoundCoin)
        .Field("acSoundCoin", &ItemsCoin::acSoundCoin);
}

void ItemsCoin::OnTriggerEnter(eng::Collider* other) {
    // The layer is read from the object BodyObject returns; when that is null the touch is
    // ignored.
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met || met->Layer() != LayerManager::iLayerPlayer) return;
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlussCoin(numberCoin);
    if (acSoundCoin)
        if (SoundManager* sound = SoundManager::instance.Get())
            sound->PlaySfx(acSoundCoin, volumeSoundCoin);
    // Does not depend on the services above: without a level or sound manager the coin still
    // disappears.
    GetObject()->SetActive(false);
}
