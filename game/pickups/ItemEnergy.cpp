/*
 * Turns a touch by the player during play into energy time and a sound, then takes the pickup out
 * of the level.
 */
#include "game/pickups/ItemEnergy.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/SoundManager.h"

void ItemEnergy::Describe(eng::TypeTable<ItemEnergy>& t) {
    t.Field("timeEffect", &ItemEnergy::timeEffect)
        .Field("ratePower", &ItemEnergy::ratePower)
        .Field("volumeAcItemsEat", &ItemEnergy::volumeAcItemsEat)
        .Field("acItemsEat", &ItemEnergy::acItemsEat);
}

void ItemEnergy::OnTriggerEnter(eng::Collider* other) {
    // The tag is read from the object of the collider's body, so the touching collider need not
    // carry it itself.
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met || !met->CompareTag("Player")) return;
    // Outside play the pickup is not used up: it waits for the next touch.
    if (!GameLevelManager::isPlayGame) return;
    if (PlayerManager* player = PlayerManager::instance.Get())
        player->PlayerEatEnergy(timeEffect, ratePower);
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfx(acItemsEat, volumeAcItemsEat);
    // An inactive object gets no further touches, so the energy is given once.
    GetObject()->SetActive(false);
}
