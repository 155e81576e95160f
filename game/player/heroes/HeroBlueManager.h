#pragma once
// The blue hero, the runner. It is carried rightwards by moving its position by its own running
// speed every physics step, while its body falls under its gravity. A marker at its feet is
// tested for floor every frame, and only then does the jump button give it a vertical speed.
// Energy multiplies its speed and its jump. The life cycle, the attack and the energy effect
// are the family's (HeroManager).
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "game/player/heroes/HeroManager.h"

class HeroBlueManager : public HeroManager {
public:
    HeroBlueManager() : HeroManager(CharacterHero::HeroBlue, /*hasJumpPose=*/true) {}
    static void Describe(eng::TypeTable<HeroBlueManager>& t);

    void PlayerManager_eventPlayerChangeSpeedMove() override;
    // The family's life cycle under the names the scene data uses; the revival keeps the
    // running speed from before the death.
    void HeroBlueReady() { Ready(); }
    void HeroBlueAction() { Action(); }
    void HeroBlueRevival() { Revival(); }
    void ResetHeroBlue() { ResetHero(); }
    /// The spring's throw is a force scaled up, since the body takes it for one step only.
    void SpringThrow(eng::Vec2 throwSpring) override { AddForce(throwSpring * kForceScaleSpring); }
    static constexpr float kForceScaleSpring = 50;
    /// The family's registrations, then the frame callback (the only hero with one); the run
    /// restarts from 0.
    void FirstAction() override;

    /// The running step.
    void PlayerManager_eventPlayerFixedUpdate() override;
    /// The floor check under the leg marker.
    void PlayerManager_eventPlayerUpdate();
    void PlayerManager_eventPlayerEatEnergy() override;
    void PlayerManager_eventPlayerOverEnergy() override;
    void PlayerControlManager_eventButtonJump() override;

    /// The horizontal part becomes running speed, the vertical part the body's speed.
    void Velocity(eng::Vec2 velocity);

    float SpeedMoveLand() const { return speedMoveLand; }
    float SpeedMoveLandCurrent() const { return speedMoveLandCurrent; }
    float SpeedMove() const { return speedMove; }
    float ForceJumpCurrent() const { return forceJumpCurrent; }
    bool IsJump() const { return isJump; }

private:
    float percentageHeroRedMoveLand = 0.9f;
    float speedMoveLand = 0;
    float speedMoveLandCurrent = 0;
    float speedMove = 0;
    float forceJump = 0;
    float forceJumpCurrent = 0;
    eng::Ref<eng::Object> tfCheckPointLeg;
    bool isJump = false;
};
