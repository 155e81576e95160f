#pragma once
// The blue hero, the runner. It follows the hero pattern of HeroRedManager but is carried
// rightwards by moving its position by its own running speed every physics step, while its
// body falls under its gravity. A marker at its feet is tested for floor every frame, and only
// then does the jump button give it a vertical speed. Energy multiplies its speed and its jump.
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "game/player/PlayerBehaviour.h"

namespace eng {
class Animator;
class Rigidbody;
}  // namespace eng

class HeroBlueManager : public PlayerBehaviour {
public:
    static void Describe(eng::TypeTable<HeroBlueManager>& t);

    void Awake() override;
    void Start() override;

    void PlayerManager_eventPlayerChangeSpeedMove();
    void StatusBasicGeneral();
    void HeroBlueReady();
    void HeroBlueAction();
    /// The revival keeps the running speed from before the death.
    void HeroBlueRevival();
    void ResetHeroBlue();
    void ResetAnimation();
    void FirstAction();

    /// The running step.
    void PlayerManager_eventPlayerFixedUpdate();
    /// The floor check under the leg marker (the only hero with a frame callback).
    void PlayerManager_eventPlayerUpdate();
    void PlayerManager_eventPlayerEatEnergy();
    void PlayerManager_eventPlayerOverEnergy();
    void PlayerControlManager_eventButtonJump();
    void PlayerControlManager_eventButtonAttack();

    // Called by the attack clip.
    void PlayerAttackBullet();
    void EndEventAnimationAttack();

    /// Adds force for the coming physics step (the spring's throw).
    void AddForce(eng::Vec2 force);
    /// The horizontal part becomes running speed, the vertical part the body's speed.
    void Velocity(eng::Vec2 velocity);
    void PlayerDied() override;

    float SpeedMoveLand() const { return speedMoveLand; }
    float SpeedMoveLandCurrent() const { return speedMoveLandCurrent; }
    float SpeedMove() const { return speedMove; }
    float ForceJumpCurrent() const { return forceJumpCurrent; }
    bool IsJump() const { return isJump; }
    eng::Object* ObjBulletIns() const { return objBulletIns.Get(); }

private:
    float percentageHeroRedMoveLand = 0.9f;
    float speedMoveLand = 0;
    float speedMoveLandCurrent = 0;
    float speedMove = 0;
    float forceJump = 0;
    float forceJumpCurrent = 0;
    eng::Ref<eng::Object> objEffectEnergy;
    eng::Ref<eng::Object> tfCheckPointLeg;
    bool isJump = false;
    int damageBullet = 0;
    float speedBullet = 0;
    eng::Template objBullet;
    eng::Ref<eng::Object> tfPointAttack;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Rigidbody> body;
    eng::Ref<eng::Object> objBulletIns;
};
