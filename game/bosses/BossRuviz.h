#pragma once
// The Ruviz boss. It waits where the level places it until the "ActionBoss" message (sent by
// its wake-up trigger); then, each physics step, it closes its horizontal offset from the
// camera towards distanceCamera (snapping onto it once the two agree to a tenth of a unit),
// bobs between the heights of two points at 1 unit per second, reversing every timeMoveY
// seconds, and at random intervals starts one of three attack animations. Each attack's clip
// fires its bullet to the left (shot event) and clears its parameter (end event).
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "game/bosses/BossManager.h"

namespace eng {
class Animator;
}

class BossRuviz : public BossManager {
public:
    static void Describe(eng::TypeTable<BossRuviz>& t);

    /// Alive, waiting, and its own animator found.
    void Awake() override;
    /// The height before the first frame is where the bobbing starts from.
    void Start() override;
    /// While fighting: movement, then the attack timer.
    void FixedUpdate() override;

    /// Starts the fight: the current offset from the camera is where the approach starts.
    void ActionBoss();

    // Clip events of the three attack animations.
    void EventAnimationAttack_1();
    void EventAnimationAttack_2();
    void EventAnimationAttack_3();
    void EventAnimationEndAttack_1();
    void EventAnimationEndAttack_2();
    void EventAnimationEndAttack_3();

    // Read by tests and the built-in player.
    bool IsAction() const { return isAction; }
    bool IsLife() const { return isLife; }
    float LocalXCurrent() const { return localXCurrent; }
    float LocalYCurrent() const { return localYCurrent; }
    bool IsBoolUpper() const { return isBoolUpper; }
    float TimeAttack() const { return timeAttack; }
    float TimeAttackCurrent() const { return timeAttackCurrent; }
    float DistanceCamera() const { return distanceCamera; }
    float SpeedBulletMove() const { return speedBulletMove; }

private:
    void Movement();
    void AttackTimer();
    /// Sets one of "isAttack1".."isAttack3" at random.
    void ChooseAttack();
    /// A copy of bullet at point (the boss's own position without one), launched leftwards.
    void Fire(const eng::Ref<eng::Object>& point, const eng::Template& bullet);
    void SetParameter(const char* name, bool value);

    eng::Vec2 periodTimeAttack{1, 3};
    float distanceCamera = 5;
    float speedMoveX = 1;
    float timeMoveY = 2;
    eng::Ref<eng::Object> tfPointUpper;
    eng::Ref<eng::Object> tfPointBelow;
    float speedBulletMove = 4;
    eng::Ref<eng::Object> tfPointAttack_1;
    eng::Template objBullet_1;
    eng::Ref<eng::Object> tfPointAttack_2;
    eng::Template objBullet_2;
    eng::Ref<eng::Object> tfPointAttack_3;
    eng::Template objBullet_3;

    bool isLife = true;
    bool isAction = false;
    eng::Ref<eng::Animator> animator;
    float localXCurrent = 0;
    float localYCurrent = 0;
    float timeCurrentMoveY = 1000;
    bool isBoolUpper = false;
    float timeAttackCurrent = 0;
    float timeAttack = 2;
};
