/*
 * Takes the halo from waiting to in effect to broken, with isEffect and isOnceStopUndying holding
 * the state. The trigger starts it, FixedUpdate counts down and breaks it, and the clip event ends
 * it. Halo and PlayerManager run separate countdowns, linked only by StartUndying and StopUndying.
 */
#include "game/pickups/ItemsHaloUndying.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/SoundManager.h"

void ItemsHaloUndying::Describe(eng::TypeTable<ItemsHaloUndying>& t) {
    t.Field("timeUndying", &ItemsHaloUndying::timeUndying)
        .Field("volumeAcItemsEat", &ItemsHaloUndying::volumeAcItemsEat)
        .Field("acItemsEat", &ItemsHaloUndying::acItemsEat)
        .Field("isEffect", &ItemsHaloUndying::isEffect)
        .Field("isOnceStopUndying", &ItemsHaloUndying::isOnceStopUndying)
        .Op("HidedItems", &ItemsHaloUndying::HidedItems);
}

void ItemsHaloUndying::Awake() {
    animator = GetObject()->GetComponent<eng::Animator>();
}

void ItemsHaloUndying::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    // The hero is known by its body's object, another halo by the collider's own object.
    eng::Object* body = other->BodyObject();
    eng::Object* met = other->GetObject();
    PlayerManager* player = PlayerManager::instance.Get();
    // Once isEffect is set, the hero's body no longer takes this branch and falls through to the
    // halo test.
    if (!isEffect && body && body->Layer() == LayerManager::iLayerPlayer) {
        isEffect = true;
        if (eng::Animator* a = animator.Get()) a->SetBool("isUndying", true);
        if (SoundManager* sound = SoundManager::instance.Get())
            sound->PlaySfx(acItemsEat, volumeAcItemsEat);
        if (player) player->StartUndying(timeUndying);
        return;
    }
    // Another halo: the one with less time left takes the other's (equal times: neither).
    ItemsHaloUndying* halo = met->GetComponent<ItemsHaloUndying>();
    if (halo && halo != this && timeUndying < halo->timeUndying) {
        // With 2 s left here and 5 s there, this halo goes on with 7 s.
        timeUndying += halo->timeUndying;
        if (player) player->StartUndying(timeUndying);
        halo->GetObject()->SetActive(false);
    }
}

void ItemsHaloUndying::FixedUpdate() {
    if (!isEffect) return;
    timeUndying -= eng::Time::fixedDeltaTime;
    PlayerManager* player = PlayerManager::instance.Get();
    // The flag limits the ending to one step, because timeUndying keeps falling below 0 until the
    // clip hides the halo. The hub counts from timeUndying - 0.1, so during play it is normally
    // below 0 already when StopUndying asks.
    if (timeUndying < 0 && !isOnceStopUndying) {
        if (auto* own = GetObject()->GetComponent<eng::Collider>()) own->SetEnabled(false);
        if (player) player->StopUndying();
        if (eng::Animator* a = animator.Get()) a->SetBool("isBroken", true);
        isOnceStopUndying = true;
    }
    // Runs after the break too, so the halo stays on the hero while "isBroken" plays.
    if (eng::Object* hero = player ? player->tfHeroPlay.Get() : nullptr)
        GetObject()->SetPosition(hero->Position());
}

void ItemsHaloUndying::HidedItems() {
    GetObject()->SetActive(false);
    isEffect = false;
}
