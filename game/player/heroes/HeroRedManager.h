#pragma once
// The red hero, the flyer. Its horizontal speed is regulated towards a target through its
// body's velocity; a lift force holds it up in the air, a stronger push with no falling keeps it
// hovering within 1 unit of a floor, and a ceiling within 1 unit stops its rise. Its jump is a
// flap driven by its jump animation; it shoots the red bullet from its own stock.
//
// The hero pattern shared by the three heroes (the same operations, the same life cycle under
// PlayerManager): parked (static body at the manager's position, no registrations) until the
// manager activates it (HeroRedAction), which resets it and registers its jump, attack, energy
// and physics-step callbacks; PlayerDied plays the death; the revival resets body and flags.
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

class HeroRedManager : public PlayerBehaviour {
public:
    static void Describe(eng::TypeTable<HeroRedManager>& t);

    /// Finds its body and animation controller and registers for the speed event.
    void Awake() override;
    /// Hides the energy effect.
    void Start() override;

    void PlayerManager_eventPlayerChangeSpeedMove();
    /// To the player manager's position, animation flags cleared.
    void StatusBasicGeneral();
    /// Parked: upright, static body, flags cleared.
    void HeroRedReady();
    /// Becomes the active hero.
    void HeroRedAction();
    void HeroRedRevival();
    void ResetHeroRed();
    void ResetAnimation();
    void FirstAction();

    /// The flight step, relayed by the player hub every physics step while active and playing.
    void PlayerManager_eventPlayerFixedUpdate();
    void PlayerManager_eventPlayerEatEnergy();
    void PlayerManager_eventPlayerOverEnergy();
    /// Starts a flap when none is running.
    void PlayerControlManager_eventButtonJump();
    /// Starts the attack animation when the red stock is not empty.
    void PlayerControlManager_eventButtonAttack();

    // Called by the animation clips.
    void PlayerAttackBullet();
    void EndEventAnimationAttack();
    void EventAnimationJumpFlyAddForce();
    void EventAniamtionJumpFlyEnd();

    void AddForce(eng::Vec2 force);
    /// The spring's throw.
    void Velocity(eng::Vec2 velocity);
    void PlayerDied() override;

    // Read-only views for the interface, tools and tests.
    float SpeedFlyDefault() const { return speedFlyDefault; }
    float SpeedFlyCurrent() const { return speedFlyCurrent; }
    bool IsButtonJump() const { return isButtonJump; }
    eng::Object* ObjBulletIns() const { return objBulletIns.Get(); }

private:
    float percentageHeroRed = 1;
    float speedFlyDefault = 0;
    float speedFlyCurrent = 0;
    eng::Vec2 forceUpHero{0, 8};
    float forceJump = 0;
    int damageBullet = 0;
    float speedBullet = 0;
    eng::Template objBullet;
    eng::Ref<eng::Object> tfPointAttack;
    eng::Ref<eng::Object> objEffectEnergy;
    bool isButtonJump = false;
    eng::Ref<eng::Rigidbody> body;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Object> objBulletIns;
};
