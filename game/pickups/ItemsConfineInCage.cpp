/*
 * Gives the whole reward in a single trigger call, using the references cached by Awake. No flag
 * records that it was given: the disabled collider is what keeps it from repeating.
 */
#include "game/pickups/ItemsConfineInCage.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"
#include "game/services/SoundManager.h"

void ItemsConfineInCage::Describe(eng::TypeTable<ItemsConfineInCage>& t) {
    t.Field("volumeFunny", &ItemsConfineInCage::volumeFunny)
        .Field("acFunny", &ItemsConfineInCage::acFunny);
}

void ItemsConfineInCage::Awake() {
    collision = GetObject()->GetComponent<eng::Collider>();
    animator = GetObject()->GetComponent<eng::Animator>();
}

void ItemsConfineInCage::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    // Bodies on other layers leave the collider on, so the reward stays for the hero.
    if (!met || met->Layer() != LayerManager::iLayerPlayer) return;
    // Off first: the hero standing inside must not be given a second life.
    if (eng::Collider* own = collision.Get()) own->SetEnabled(false);
    if (eng::Animator* a = animator.Get()) a->SetBool("isFunny", true);
    // Without a level state no life is given, yet the animation and the sound still play.
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlussLife(1);
    if (acFunny)
        if (SoundManager* sound = SoundManager::instance.Get())
            sound->PlaySfx(acFunny, volumeFunny);
}
