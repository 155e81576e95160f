/*
 * Flies a missile left in fixed steps and blows it up on the player. The visibility callbacks only
 * flip isMove, which FixedUpdate reads, so the missile waits where it is until it is seen. A hit
 * switches the collider off, reports the death and starts the animation, whose end calls
 * HideBullet through the name given in Describe.
 */
#include "game/hazards/TrapBulletMoveLeft.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"
#include "game/services/SoundManager.h"

void TrapBulletMoveLeft::Describe(eng::TypeTable<TrapBulletMoveLeft>& t) {
    t.Field("speedMove", &TrapBulletMoveLeft::speedMove)
        .Field("volumeExplosion", &TrapBulletMoveLeft::volumeExplosion)
        .Field("acExplosion", &TrapBulletMoveLeft::acExplosion)
        .Op("HideBullet", &TrapBulletMoveLeft::HideBullet);
}

void TrapBulletMoveLeft::Awake() {
    animator = GetObject()->GetComponent<eng::Animator>();
}

void TrapBulletMoveLeft::OnBecameVisible() {
    isMove = true;
}

void TrapBulletMoveLeft::OnBecameInvisible() {
    isMove = false;
}

void TrapBulletMoveLeft::FixedUpdate() {
    if (!isMove) return;
    // Space::Self makes left the missile's own, so a rotated one flies along its rotation;
    // speedMove 4 with a 0.25 second step gives 1 unit.
    GetObject()->Translate(eng::Vec2::Left() * (speedMove * eng::Time::fixedDeltaTime),
                           eng::Space::Self);
}

void TrapBulletMoveLeft::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met || met->Layer() != LayerManager::iLayerPlayer) return;
    // Off before the rest, so a second entry cannot cost another life during the explosion.
    if (auto* own = GetObject()->GetComponent<eng::Collider>()) own->SetEnabled(false);
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
    if (eng::Animator* a = animator.Get()) a->SetBool("isExplosion", true);
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfx(acExplosion, volumeExplosion);
}

void TrapBulletMoveLeft::HideBullet() {
    GetObject()->SetActive(false);
}
