#pragma once
// A hovering shooter: stays where it is and, while it is in the camera's view and isAttack is
// set, fires a copy of its bullet template at its attack point every timeAttack seconds. It
// does not aim: the bullet's own direction decides where the shot goes. Off screen its timer
// keeps its value, so the interval goes on where it stopped once the enemy is seen again.
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "game/enemies/EnemyManager.h"

namespace eng {
class Animator;
}

class EnemyHover : public EnemyManager {
public:
    static void Describe(eng::TypeTable<EnemyHover>& t);

    /// Finds its own animator, which shows the firing frame ("Attack") at each shot.
    void Awake() override;
    /// Counts the interval while shooting is allowed and fires when it is exceeded.
    void FixedUpdate() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    bool IsActionAttack() const { return isActionAttack; }
    float TimeCurrent() const { return timeCurrent; }

private:
    /// A bullet copy at the attack point (the enemy's own position without one).
    void FireBullet();

    bool isAttack = false;
    float timeAttack = 0;
    float timeCurrent = 0;
    eng::Ref<eng::Object> tfPointAttack;
    eng::Template objBullet;
    bool isActionAttack = false;

    eng::Ref<eng::Animator> animator;
};
