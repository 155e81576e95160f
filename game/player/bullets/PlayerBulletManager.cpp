/*
 * Carries a bullet from its start to its explosion. ActionBulletPlayer sets isAction, which gates
 * ageing and flight; a hit or the end of the life time clears it and calls BulletExplosion. That
 * deactivates the object, and the inactive state is what makes later overlaps do nothing.
 */
#include "game/player/bullets/PlayerBulletManager.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/IUndergoPlayerAttack.h"
#include "game/core/LayerManager.h"

void PlayerBulletManager::Describe(eng::TypeTable<PlayerBulletManager>& t) {
    t.Field("objExplosion", &PlayerBulletManager::objExplosion)
        .Field("timeExits", &PlayerBulletManager::timeExits)
        .Field("damgeBullet", &PlayerBulletManager::damgeBullet)
        .Op("BulletExplosion", &PlayerBulletManager::BulletExplosion);
}

void PlayerBulletManager::ActionBulletPlayer(eng::Vec2 direction_, float speedMove_, int damage) {
    isAction = true;
    damgeBullet = damage;
    direction = direction_;
    speedMove = speedMove_;
}

void PlayerBulletManager::FixedUpdate() {
    if (!isAction) return;
    timeExitsCurrent += eng::Time::fixedDeltaTime;
    // With timeExits at 0 the first step after the start already explodes the bullet.
    if (timeExits < timeExitsCurrent) {
        isAction = false;
        BulletExplosion();
    }
}

void PlayerBulletManager::FlyStep() {
    // The qualified name bypasses the virtual call: the kinds override FixedUpdate to call
    // FlyStep, so a plain call would recurse without end.
    PlayerBulletManager::FixedUpdate();
    // The base step may just have exploded the bullet, which then must not move on.
    if (!isAction) return;
    GetObject()->Translate(direction * eng::Time::fixedDeltaTime * speedMove, eng::Space::Self);
}

void PlayerBulletManager::BulletExplosion() {
    // The position before deactivating: the effect stands where the bullet ended.
    const eng::Vec3 where = GetObject()->Position();
    GetObject()->SetActive(false);
    if (objExplosion) eng::Instantiate(objExplosion, where, 0.0f, nullptr);
}

void PlayerBulletManager::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->GetObject() : nullptr;
    if (!met) return;
    // A spent bullet (two overlaps begun in one step) acts no more.
    if (!GetObject()->ActiveSelf()) return;
    if (auto* target = met->GetComponent<IUndergoPlayerAttack>()) {
        target->UndergoBulletPlayerAttack(damgeBullet);
        isAction = false;
        BulletExplosion();
    } else if (met->Layer() == LayerManager::iLayerFloor) {
        // One explosion: a damageable object on the floor layer has had it above.
        isAction = false;
        BulletExplosion();
    }
}
