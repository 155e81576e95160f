#pragma once
// The green hero, the gravity switcher. It runs like the blue hero (its position carried by its
// own running speed) but does not jump: the jump button reverses its gravity, so that it falls
// onto the ceiling and runs upside down, or back onto the floor. Its orientation is two things
// kept in step: the body's gravity scale (+2 on the floor, -2 on the ceiling) and the sign of
// its vertical scale (positive upright, negative mirrored). The switch needs the surface it
// stands on within 1 unit and a touch of the floor layer since it last became active or was
// revived. The spring reverses its gravity without either condition. The life cycle, the attack
// and the energy effect are the family's (HeroManager); it has no jump pose.
#include "engine/base/Math.h"
#include "engine/data/TypeRegistry.h"
#include "game/player/heroes/HeroManager.h"

class HeroGreenManager : public HeroManager {
public:
    HeroGreenManager() : HeroManager(CharacterHero::HeroGreen, /*hasJumpPose=*/false) {}
    static void Describe(eng::TypeTable<HeroGreenManager>& t);

    void PlayerManager_eventPlayerChangeSpeedMove() override;
    // The family's life cycle under the names the scene data uses.
    void HeroGreenReady() { Ready(); }
    void HeroGreenAction() { Action(); }
    void HeroGreenRevival() { Revival(); }
    void ResetHeroGreen() { ResetHero(); }
    /// Parked: upright with scale (1, 1, 1), static body, flags cleared; gravity untouched.
    void Ready() override;
    /// Also restarts the running speed from 0.
    void Revival() override;
    /// Upright on the floor again (gravity 2), dynamic, switch not yet allowed.
    void ResetHero() override;
    /// The family's registrations; the run restarts from 0.
    void FirstAction() override;

    /// The running step, as the blue hero's.
    void PlayerManager_eventPlayerFixedUpdate() override;
    void PlayerManager_eventPlayerEatEnergy() override;
    void PlayerManager_eventPlayerOverEnergy() override;
    /// The gravity switch.
    void PlayerControlManager_eventButtonJump() override;

    /// Reverses the gravity as the switch does, without its conditions (the spring's throw);
    /// the force itself is not used.
    void AddForce(eng::Vec2 force) override;
    /// Upright on gravity 2 before the death animation, so a hero dying on the ceiling falls.
    void PlayerDied() override;
    /// A touch of the floor layer allows the gravity switch.
    void OnCollisionStay(const eng::Collision& collision) override;

    float SpeedMoveLandDefault() const { return speedMoveLandDefault; }
    float SpeedMoveLandCurrent() const { return speedMoveLandCurrent; }
    float SpeedMove() const { return speedMove; }
    bool IsButtonJump() const { return isButtonJump; }

private:
    /// Turns the hero to stand on the ceiling (up) or the floor, as the switch and the spring do.
    void ReverseGravity(bool toCeiling);
    /// Upright on the floor's gravity, its size kept.
    void StandOnFloor();

    float percentageHeroRedMoveLand = 0.9f;
    float speedMoveLandDefault = 0;
    float speedMoveLandCurrent = 0;
    float speedMove = 0;
    bool isButtonJump = false;
};
