/*
 * Holds a bridge tile still until TileFall, called by TrapBridgeFall or by name through the type
 * table, lets it drop.
 */
#include "game/hazards/TrapTileBridge.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerManager.h"

void TrapTileBridge::Describe(eng::TypeTable<TrapTileBridge>& t) {
    t.Op("TileFall", &TrapTileBridge::TileFall);
}

void TrapTileBridge::Awake() {
    rig = GetObject()->GetComponent<eng::Rigidbody>();
}

void TrapTileBridge::Start() {
    if (eng::Rigidbody* body = rig.Get()) body->SetType(eng::BodyType::Kinematic);
}

void TrapTileBridge::TileFall() {
    if (eng::Rigidbody* body = rig.Get()) body->SetType(eng::BodyType::Dynamic);
    // The layer changes even when the tile has no body to release.
    GetObject()->SetLayer(LayerManager::iLayerNoCollisionPlayer);
}
