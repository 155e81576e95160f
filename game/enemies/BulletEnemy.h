#pragma once
// The hovering shooter's bullet: flies along directionAttack (not normalised: its length
// scales the speed), kills the player on contact, bursts on the floor or once its life time is
// over. It is no IUndergoPlayerAttack: the heroes' bullets and bodies do nothing to it. It
// detects the hero by its "Player" layer; the hero's protection switches its layer off from the
// player's too, so a protected hero lets it pass.
#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class BulletEnemy : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<BulletEnemy>& t);

    /// Ages (bursting once the age exceeds timeDestroy), then moves by directionAttack x
    /// speedMove x the step along its own axes.
    void FixedUpdate() override;
    /// The player's layer: bursts, then the player dies. The floor's: bursts. Others: nothing.
    void OnTriggerEnter(eng::Collider* other) override;

    float TimeDestroyCurrent() const { return timeDestroyCurrent; }

private:
    /// The burst effect where the bullet is (when it has one); the bullet is deactivated.
    void BulletBurst();

    eng::Vec2 directionAttack;
    float speedMove = 0;
    float timeDestroy = 0;
    eng::Template objEffect;
    float timeDestroyCurrent = 0;
};
