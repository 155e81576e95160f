#pragma once
// Ruviz's second bullet: a bomb thrown with the velocity forceAttack, bent by its body's
// gravity, that bursts (deactivated, with its optional effect) when it reaches the floor. The
// launch speed and direction are stored but play no part.
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "game/bosses/BulletOfBossManager.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

class RuvizBullet_2 : public BulletOfBossManager {
public:
    static void Describe(eng::TypeTable<RuvizBullet_2>& t);

    /// Finds its own body.
    void Awake() override;
    /// The throw: the body's velocity becomes forceAttack.
    void Start() override;
    /// A body on the Floor layer: the bomb bursts.
    void OnTriggerEnter(eng::Collider* other) override;

    eng::Vec2 ForceAttack() const { return forceAttack; }

private:
    eng::Vec2 forceAttack{-3, 1};
    eng::Template objExplossion;
    eng::Ref<eng::Rigidbody> rig2D;
};
