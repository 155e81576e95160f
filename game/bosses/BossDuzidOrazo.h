#pragma once
// The Duzid Orazo boss, which cannot be fought directly. Called by a trigger line, it shows up
// at that line's point in slow motion (time scale 0.25), performs one attack chosen at random
// and vanishes, after which the game runs at normal speed again. The attacks leave hazards: a
// meteor shower 5 units above it, a dropped enemy or a dropped trap at its attack point. Its
// clips drive the cycle through the end events; the end of the disappearance restores the time
// scale, and so does the boss going with its scene (leaving the level mid-cycle), so the slow
// motion never outlives the cycle. Between two cycles the boss is not drawn.
#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Animator;
}

class BossDuzidOrazo : public eng::Behaviour {
public:
    /// Height above the boss at which the meteor shower is created.
    static constexpr float kShowerHeight = 5;
    /// The time scale while the boss is on stage.
    static constexpr float kSlowMotion = 0.25f;

    static void Describe(eng::TypeTable<BossDuzidOrazo>& t);

    /// The boss of the current scene: the last one created.
    inline static eng::Ref<BossDuzidOrazo> instance;

    /// Records itself as the instance and finds its own animator.
    void Awake() override;
    /// Gone mid-cycle (the level left): normal speed again.
    void OnDestroy() override;

    /// Slow motion, the boss placed at (localAppear, depth 0), "isAppear" set.
    void PlayerAppear(eng::Vec2 localAppear);
    /// Restores the time scale to 1.
    void PlayerDisappear();

    // Clip events.
    /// End of the appearance: one of the three attacks at random.
    void EventAnimationEndAppear();
    /// End of the ground hit: the meteor shower above the boss.
    void EventAnimationEndHitTheGround();
    /// End of the enemy drop: the enemy at the attack point.
    void EventAniamtionEndKillDropEnemy();
    /// End of the trap drop: the trap at the attack point.
    void EventAnimationEndDropTrap();
    /// End of the disappearance: normal speed, "isAppear" cleared.
    void EventAnimationEndDisappear();

private:
    void SetParameter(const char* name, bool value);
    /// Off stage the boss is not drawn: its renderer shows from the appearance to the end of
    /// the disappearance.
    void ShowLook(bool shown);
    /// A copy of t at the attack point (the boss's own position without one).
    void DropAtPointAttack(const eng::Template& t);

    eng::Template itemsKillHitTheGround;
    eng::Ref<eng::Object> tfPointAttackEnemy;
    eng::Template objEnemy;
    eng::Template objTrap;
    eng::Ref<eng::Animator> animator;
    /// From the appearance to the restoring of the time scale.
    bool isSlowMotion = false;
};
