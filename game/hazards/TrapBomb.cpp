/*
 * Sets a bomb off on the player's touch and clears it away afterwards. Awake looks up the animator
 * and collider that the trigger handler then uses, and the collider's enabled state doubles as the
 * record of whether the bomb is still armed. The trigger starts the animation, and HideBomb,
 * published by name in Describe, switches the object off.
 */
#include "game/hazards/TrapBomb.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"
#include "game/services/SoundManager.h"

void TrapBomb::Describe(eng::TypeTable<TrapBomb>& t) {
    t.Field("volumeBombExplosion", &TrapBomb::volumeBombExplosion)
        .Field("acBombExplosion", &TrapBomb::acBombExplosion)
        .Op("HideBomb", &TrapBomb::HideBomb);
}

void TrapBomb::Awake() {
    animator = GetObject()->GetComponent<eng::Animator>();
    collision = GetObject()->GetComponent<eng::Collider>();
}

// No separate flag is kept; a bomb without a collider counts as unarmed.
bool TrapBomb::Armed() const {
    eng::Collider* c = collision.Get();
    return c && c->Enabled();
}

void TrapBomb::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met || met->Layer() != LayerManager::iLayerPlayer) return;
    // Off first: it goes off once, and nothing reaches it during its explosion.
    if (eng::Collider* c = collision.Get()) c->SetEnabled(false);
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfx(acBombExplosion, volumeBombExplosion);
    if (eng::Animator* a = animator.Get()) a->SetBool("isExplosion", true);
}

void TrapBomb::HideBomb() {
    GetObject()->SetActive(false);
}
