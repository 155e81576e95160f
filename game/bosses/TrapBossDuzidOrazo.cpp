/*
 * Lowers the trap step by step while isActionMove is set. Start sets the flag; floor contact or
 * sinking out of view clears it, and the trap then keeps the position its last step gave it.
 */
#include "game/bosses/TrapBossDuzidOrazo.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/MainCameraGame.h"

void TrapBossDuzidOrazo::Describe(eng::TypeTable<TrapBossDuzidOrazo>& t) {
    t.Field("speedMove", &TrapBossDuzidOrazo::speedMove);
}

void TrapBossDuzidOrazo::Start() {
    isActionMove = true;
}

void TrapBossDuzidOrazo::FixedUpdate() {
    if (!isActionMove) return;
    eng::Object* self = GetObject();
    self->Translate(eng::Vec2(0, -speedMove * eng::Time::fixedDeltaTime), eng::Space::Self);
    const MainCameraGame* camera = MainCameraGame::instance.Get();
    // Without a camera there is no lower limit to compare with, so the trap just goes on sinking.
    if (!camera) return;
    const eng::Collider* own = self->GetComponent<eng::Collider>();
    // The collider's top edge decides, so a tall trap goes only once all of it is below; without a
    // collider in the world the object's y stands in.
    const float top = own && own->InWorld() ? own->Bounds().Top() : self->Position().y;
    if (top < camera->LimitBelow()) {
        isActionMove = false;
        self->SetActive(false);
    }
}

void TrapBossDuzidOrazo::OnTriggerStay(eng::Collider* other) {
    eng::Object* met = other ? other->GetObject() : nullptr;
    if (isActionMove && met && met->Layer() == LayerManager::iLayerFloor) isActionMove = false;
}

void TrapBossDuzidOrazo::UndergoCollisionPlayerAttack(int damageCollision) {
    TrapManager::UndergoCollisionPlayerAttack(damageCollision);
}
