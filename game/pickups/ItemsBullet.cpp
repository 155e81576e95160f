/*
 * Gives one bullet to the hero the pickup is meant for, in two stages. OnTriggerEnter filters the
 * touch, adds the bullet and starts the eating animation; HideItemBullet, listed in the type table
 * by name, switches the object off as a separate step.
 */
#include "game/pickups/ItemsBullet.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/SoundManager.h"

void ItemsBullet::Describe(eng::TypeTable<ItemsBullet>& t) {
    t.Field("bulletHero", &ItemsBullet::bulletHero)
        .Field("volumeAcEatBullet", &ItemsBullet::volumeAcEatBullet)
        .Field("acEatBullet", &ItemsBullet::acEatBullet)
        .Op("HideItemBullet", &ItemsBullet::HideItemBullet);
}

void ItemsBullet::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met || met->Layer() != LayerManager::iLayerPlayer) return;
    PlayerManager* player = PlayerManager::instance.Get();
    // Any other hero passes through and leaves the pickup in place, collider still on.
    if (!player || bulletHero != player->characterHero()) return;
    const CharacterHero hero = player->characterHero();
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfx(acEatBullet, volumeAcEatBullet);
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlussBullet(1, hero);
    // Off at once: the hero stays inside while the animation plays and must not take it twice.
    if (auto* own = GetObject()->GetComponent<eng::Collider>()) own->SetEnabled(false);
    if (auto* animator = GetObject()->GetComponent<eng::Animator>())
        animator->SetBool("isEat", true);
}

// Kept apart from the collecting, since switching the object off there would cut the animation
// short.
void ItemsBullet::HideItemBullet() {
    GetObject()->SetActive(false);
}
