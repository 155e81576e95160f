/*
 * Opens the cage at the moment of the bullet hit, not at the end of the animation: Awake caches
 * the box and animator, the hit switches the box off, and the clip calls HideObjCage later through
 * the name bound in Describe.
 */
#include "game/pickups/ItemsCage.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/BoxCollider.h"
#include "game/services/SoundManager.h"

void ItemsCage::Describe(eng::TypeTable<ItemsCage>& t) {
    t.Field("volumeCageBroken", &ItemsCage::volumeCageBroken)
        .Field("acCageBroken", &ItemsCage::acCageBroken)
        .Op("HideObjCage", &ItemsCage::HideObjCage);
}

void ItemsCage::Awake() {
    boxCol = GetObject()->GetComponent<eng::BoxCollider>();
    animator = GetObject()->GetComponent<eng::Animator>();
}

void ItemsCage::UndergoBulletPlayerAttack(int) {
    if (eng::BoxCollider* box = boxCol.Get()) box->SetEnabled(false);
    // Box, animator and sound are each optional, but without an animator no clip event arrives to
    // hide the cage.
    if (eng::Animator* a = animator.Get()) a->SetBool("isCageBroken", true);
    if (acCageBroken)
        if (SoundManager* sound = SoundManager::instance.Get())
            sound->PlaySfx(acCageBroken, volumeCageBroken);
}

void ItemsCage::UndergoCollisionPlayerAttack(int) {}

void ItemsCage::HideObjCage() {
    GetObject()->SetActive(false);
}
