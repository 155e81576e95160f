#include "game/bosses/TrapBossDuzidOrazo.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"

void TrapBossDuzidOrazo::Describe(eng::TypeTable<TrapBossDuzidOrazo>& t) {
    t.Field("speedMove", &TrapBossDuzidOrazo::speedMove);
}

void TrapBossDuzidOrazo::Start() {
    isActionMove = true;
}

void TrapBossDuzidOrazo::FixedUpdate() {
    if (!isActionMove) return;
    GetObject()->Translate(eng::Vec2(0, -speedMove * eng::Time::fixedDeltaTime), eng::Space::Self);
}

void TrapBossDuzidOrazo::OnTriggerStay(eng::Collider* other) {
    eng::Object* met = other ? other->GetObject() : nullptr;
    if (isActionMove && met && met->Layer() == LayerManager::iLayerFloor) isActionMove = false;
}

void TrapBossDuzidOrazo::UndergoCollisionPlayerAttack(int damageCollision) {
    TrapManager::UndergoCollisionPlayerAttack(damageCollision);
}
