#pragma once
// Base of the three heroes. Every contact and trigger entry of the hero becomes one call on the
// object met: if that object can be damaged by the player it receives the hero's contact
// damage, the basic value or, while the player is energised, the energy value. What happens
// next (the player dies, the object breaks, the hero bounces) is the object's own decision.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Object;
class Collider;
}  // namespace eng

class PlayerBehaviour : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<PlayerBehaviour>& t);

    /// Creation and before-first-frame steps: empty here, the heroes override them and call
    /// these first.
    void Awake() override {}
    void Start() override {}

    /// A body touched the hero: the object carrying that body is the party met.
    void OnCollisionEnter(const eng::Collision& collision) override;
    /// The hero and another collider began to overlap: that collider's own object is met.
    void OnTriggerEnter(eng::Collider* other) override;

    /// Chooses the damage by the energy mode at this very moment.
    virtual void EventCollisionObject(eng::Object* objCollision);
    virtual void EventCollisionObject_PlayerBasic(eng::Object* objCollision);
    virtual void EventCollisionObject_PlayerEnergy(eng::Object* objCollision);
    /// Damages the first damageable component of objCollision itself (never a parent's or a
    /// child's).
    virtual void EventCollisionTrap(eng::Object* objCollision, int damageCollision);

    /// The hero's death; each hero plays its own.
    virtual void PlayerDied() {}

protected:
    int damageCollisionBasic = 0;
    int damageCollisionEnergy = 0;
};
