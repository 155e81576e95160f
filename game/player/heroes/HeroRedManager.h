#pragma once
// The red hero, the flyer. Its horizontal speed is regulated towards a target through its
// body's velocity; a lift force holds it up in the air, a stronger push with no falling keeps it
// hovering within 1 unit of a floor, and a ceiling within 1 unit stops its rise. Its jump is a
// flap driven by its jump animation; it shoots the red bullet from its own stock. The life
// cycle, the attack and the energy effect are the family's (HeroManager).
#include "engine/base/Math.h"
#include "engine/data/TypeRegistry.h"
#include "game/player/heroes/HeroManager.h"

class HeroRedManager : public HeroManager {
public:
    HeroRedManager() : HeroManager(CharacterHero::HeroRed, /*hasJumpPose=*/true) {}
    static void Describe(eng::TypeTable<HeroRedManager>& t);

    void PlayerManager_eventPlayerChangeSpeedMove() override;
    // The family's life cycle under the names the scene data uses.
    void HeroRedReady() { Ready(); }
    void HeroRedAction() { Action(); }
    void HeroRedRevival() { Revival(); }
    void ResetHeroRed() { ResetHero(); }
    /// Upright, dynamic, and free to flap (a flap cut short by a death never ends by itself).
    void ResetHero() override;
    /// The spring's throw becomes the body's velocity.
    void SpringThrow(eng::Vec2 throwSpring) override { Velocity(throwSpring); }
    /// The family's registrations, then a flap may start.
    void FirstAction() override;

    /// The flight step.
    void PlayerManager_eventPlayerFixedUpdate() override;
    void PlayerManager_eventPlayerEatEnergy() override;
    void PlayerManager_eventPlayerOverEnergy() override;
    /// Starts a flap when none is running.
    void PlayerControlManager_eventButtonJump() override;

    // Called by the jump clip.
    void EventAnimationJumpFlyAddForce();
    void EventAniamtionJumpFlyEnd();

    /// The spring's throw.
    void Velocity(eng::Vec2 velocity);
    /// The body loses its speed: without the flight step it would otherwise slide on.
    void PlayStopped() override;

    // Read-only views for the interface, tools and tests.
    float SpeedFlyDefault() const { return speedFlyDefault; }
    float SpeedFlyCurrent() const { return speedFlyCurrent; }
    bool IsButtonJump() const { return isButtonJump; }

private:
    float percentageHeroRed = 1;
    float speedFlyDefault = 0;
    float speedFlyCurrent = 0;
    eng::Vec2 forceUpHero{0, 8};
    float forceJump = 0;
    bool isButtonJump = false;
};
