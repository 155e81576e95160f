/*
 * Leaves the flight to the physics engine: Awake finds the body, Start gives it one velocity, and
 * from then on only the floor trigger acts, ending the bullet and leaving its effect behind.
 */
#include "game/bosses/RuvizBullet_2.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerManager.h"

void RuvizBullet_2::Describe(eng::TypeTable<RuvizBullet_2>& t) {
    t.Field("forceAttack", &RuvizBullet_2::forceAttack)
        .Field("objExplossion", &RuvizBullet_2::objExplossion);
}

void RuvizBullet_2::Awake() {
    rig2D = GetObject()->GetComponent<eng::Rigidbody>();
}

void RuvizBullet_2::Start() {
    if (eng::Rigidbody* body = rig2D.Get()) body->SetVelocity(forceAttack);
}

void RuvizBullet_2::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->GetObject() : nullptr;
    // The layer is read from the touched collider's own object; a contact on another layer changes
    // nothing here.
    if (!met || met->Layer() != LayerManager::iLayerFloor) return;
    // The position first: the burst stands where the bomb landed.
    const eng::Vec3 where = GetObject()->Position();
    GetObject()->SetActive(false);
    if (objExplossion) eng::Instantiate(objExplossion, where, 0.0f, nullptr);
}
