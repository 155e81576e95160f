/*
 * Turns both kinds of contact into one chain: the engine callbacks find the object met,
 * EventCollisionObject picks the basic or energy branch, and the branch sends its damage through
 * EventCollisionTrap. Each step after the callbacks is virtual, so a hero can replace one and keep
 * the others.
 */
#include "game/player/PlayerBehaviour.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/IUndergoPlayerAttack.h"
#include "game/player/PlayerManager.h"

void PlayerBehaviour::Describe(eng::TypeTable<PlayerBehaviour>& t) {
    // PlayerDied is virtual, so a call through this member pointer reaches the hero's own
    // override.
    t.Field("damageCollisionBasic", &PlayerBehaviour::damageCollisionBasic)
        .Field("damageCollisionEnergy", &PlayerBehaviour::damageCollisionEnergy)
        .Op("PlayerDied", &PlayerBehaviour::PlayerDied);
}

void PlayerBehaviour::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.other) EventCollisionObject(collision.other);
}

void PlayerBehaviour::OnTriggerEnter(eng::Collider* other) {
    if (other && other->GetObject()) EventCollisionObject(other->GetObject());
}

// objCollision must not be null: the branches use it unchecked, and both callbacks test it first.
void PlayerBehaviour::EventCollisionObject(eng::Object* objCollision) {
    // Read at the moment of contact: the same trap takes a different damage a step later if
    // the energy mode has started or ended in between.
    PlayerManager* playerManager = PlayerManager::instance.Get();
    // Without a PlayerManager the basic damage applies.
    if (playerManager && playerManager->isPlayerEnergy)
        EventCollisionObject_PlayerEnergy(objCollision);
    else
        EventCollisionObject_PlayerBasic(objCollision);
}

void PlayerBehaviour::EventCollisionObject_PlayerBasic(eng::Object* objCollision) {
    if (objCollision->GetComponent<IUndergoPlayerAttack>())
        EventCollisionTrap(objCollision, damageCollisionBasic);
}

void PlayerBehaviour::EventCollisionObject_PlayerEnergy(eng::Object* objCollision) {
    if (objCollision->GetComponent<IUndergoPlayerAttack>())
        EventCollisionTrap(objCollision, damageCollisionEnergy);
}

void PlayerBehaviour::EventCollisionTrap(eng::Object* objCollision, int damageCollision) {
    // Looks the component up itself, so a direct call with an object that lacks it does nothing.
    if (auto* target = objCollision->GetComponent<IUndergoPlayerAttack>())
        target->UndergoCollisionPlayerAttack(damageCollision);
}
