/*
 * Gives the creature two opposite outcomes: a body contact adds its points to the level, a bullet
 * subtracts them. Both switch the collider off and set an animator flag, leaving the object active
 * so that its animation can still call HideObject.
 */
#include "game/enemies/EnemyCute.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/level/GameLevelManager.h"
#include "game/services/SoundManager.h"

void EnemyCute::Describe(eng::TypeTable<EnemyCute>& t) {
    t.Field("volumeSoundFunny", &EnemyCute::volumeSoundFunny)
        .Field("acSoundFunnny", &EnemyCute::acSoundFunnny)
        .Op("HideObject", &EnemyCute::HideObject);
}

void EnemyCute::Awake() {
    animator = GetObject()->GetComponent<eng::Animator>();
    collider = GetObject()->GetComponent<eng::Collider>();
}

// Arms the latch that the first body contact clears; until this has run, a contact does nothing.
void EnemyCute::Start() {
    isOnceAction = true;
}

void EnemyCute::UndergoBulletPlayerAttack(int damage) {
    (void)damage;  // one bullet is enough, whatever it deals
    EnemyFall();
}

void EnemyCute::UndergoCollisionPlayerAttack(int damageCollision) {
    (void)damageCollision;
    if (!isOnceAction) return;
    // Cleared before anything is paid, so a further contact gets no second reward. Level, sound
    // manager, collider and animator are each optional here: a missing one skips only its own
    // part.
    isOnceAction = false;
    if (eng::Collider* c = collider.Get()) c->SetEnabled(false);
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlussPoint(point);
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfx(acSoundFunnny, volumeSoundFunny);
    if (eng::Animator* a = animator.Get()) a->SetBool("isFunny", true);
}

void EnemyCute::EnemyFall() {
    PlaySoundDied();
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->LossPoint(point);
    if (eng::Collider* c = collider.Get()) c->SetEnabled(false);
    CreateEffectDied(GetObject()->Position());
    if (eng::Animator* a = animator.Get()) a->SetBool("isDied", true);
}

void EnemyCute::HideObject() {
    GetObject()->SetActive(false);
}
