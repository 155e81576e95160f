#include "game/enemies/EnemyFlyManager.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyFly.h"

void EnemyFlyManager::Describe(eng::TypeTable<EnemyFlyManager>& t) {
    (void)t;  // its members are found, not given
}

void EnemyFlyManager::Start() {
    listObjEnemy.clear();
    for (EnemyFly* fly : GetObject()->GetComponentsInChildren<EnemyFly>()) {
        listObjEnemy.emplace_back(fly);
        fly->EnemyElement();
    }
}

void EnemyFlyManager::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met || !met->CompareTag("Player")) return;
    // A killed member is inactive: it takes the order but does not fly.
    for (const eng::Ref<EnemyFly>& member : listObjEnemy)
        if (EnemyFly* fly = member.Get()) fly->ActionEnemyFly();
}
