#pragma once
// The Zedi Dore boss. Woken like Ruviz by the "ActionBoss" message, it then wanders relative to
// the camera: every timeChangeDistanceX seconds it picks an offset within 2 units of
// distanceCamera, every timeChangeDistanceY seconds a height between two limits, and glides
// there. Every timeAttack seconds it plays its attack animation, whose shot event fires either
// a straight bullet or a three-way spread, chosen at random.
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "game/bosses/BossManager.h"

namespace eng {
class Animator;
}

class BossZediDore : public BossManager {
public:
    static void Describe(eng::TypeTable<BossZediDore>& t);

    /// Alive, waiting, and its own animator found.
    void Awake() override;
    /// The height before the first frame is where the glide starts from.
    void Start() override;
    /// While fighting: movement, then the attack timer.
    void FixedUpdate() override;

    /// The same rule as every boss.
    void UndergoBulletPlayerAttack(int damage) override;

    /// Starts the fight: the current offset from the camera is where the glide starts.
    void ActionBoss();
    /// Clip events of the attack animation: the shot and its end.
    void EventAnimationAttack();
    void EventAnimationEndAttack();

    // Read by tests and the built-in player.
    bool IsAction() const { return isAction; }
    bool IsLife() const { return isLife; }
    float LocalXCurrent() const { return localXCurrent; }
    float LocalYCurrent() const { return localYCurrent; }
    float LocalChangYCurrent() const { return localChangYCurrent; }
    float DistanceCameraCurrent() const { return distanceCameraCurrent; }
    float TimeAttackCurrent() const { return timeAttackCurrent; }
    float SpeedBullet() const { return speedBullet; }

private:
    void Movement();
    void AttackTimer();

    float distanceCamera = 5;
    eng::Ref<eng::Object> tfLimitUpper;
    eng::Ref<eng::Object> tfLimitBelow;
    float speedMoveX = 1;
    float speedMoveY = 1;
    float timeChangeDistanceX = 3;
    float timeChangeDistanceY = 2;
    float timeAttack = 3;
    eng::Ref<eng::Object> tfPointAttack;
    float speedBullet = 4;
    eng::Template objBulletOne;
    eng::Template objBulletTwo;

    bool isLife = true;
    bool isAction = false;
    eng::Ref<eng::Animator> animator;
    float localXCurrent = 0;
    float localYCurrent = 0;
    float localChangYCurrent = 0;
    float distanceCameraCurrent = 0;
    float timeChangeDistanceXCurrent = 10000;
    float timeChangeLocalYCurrent = 10000;
    float timeAttackCurrent = 0;
};
