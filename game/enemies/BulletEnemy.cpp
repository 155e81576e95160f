/*
 * Moves a bullet along its own axes each physics step until age, the player's layer or the floor's
 * layer ends it. All three endings go through BulletBurst, which deactivates the object.
 */
#include "game/enemies/BulletEnemy.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"

void BulletEnemy::Describe(eng::TypeTable<BulletEnemy>& t) {
    t.Field("directionAttack", &BulletEnemy::directionAttack)
        .Field("speedMove", &BulletEnemy::speedMove)
        .Field("timeDestroy", &BulletEnemy::timeDestroy)
        .Field("objEffect", &BulletEnemy::objEffect)
        .Field("timeDestroyCurrent", &BulletEnemy::timeDestroyCurrent);
}

void BulletEnemy::FixedUpdate() {
    timeDestroyCurrent += eng::Time::fixedDeltaTime;
    // The comparison is strict: with timeDestroy 1 and steps of 0.25, the age equals 1 on the
    // fourth step and the burst comes on the fifth.
    if (timeDestroyCurrent > timeDestroy) BulletBurst();
    GetObject()->Translate(directionAttack * speedMove * eng::Time::fixedDeltaTime,
                           eng::Space::Self);
}

void BulletEnemy::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->GetObject() : nullptr;
    if (!met) return;
    if (met->Layer() == LayerManager::iLayerPlayer) {
        // Gone before the death starts: the death's own handling never meets this bullet.
        BulletBurst();
        if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
    } else if (met->Layer() == LayerManager::iLayerFloor) {
        BulletBurst();
    }
}

// A bullet without an effect template still disappears, just with nothing left in its place.
void BulletEnemy::BulletBurst() {
    const eng::Vec3 where = GetObject()->Position();
    GetObject()->SetActive(false);
    if (objEffect) eng::Instantiate(objEffect, where, 0.0f, nullptr);
}
