/*
 * Flies a hero through its body's velocity and forces instead of moving its position. The speed
 * event sets the default and current speeds, the energy events scale and restore the current one,
 * and the physics step steers towards it. A flap passes from the button to the jump clip, which
 * calls back for the push and for the end; isButtonJump is true while a new flap may start.
 */
#include "game/player/heroes/HeroRedManager.h"

#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerManager.h"

namespace {
// The hover push within reach of a floor.
constexpr eng::Vec2 kForceHover{0, 10};
}  // namespace

void HeroRedManager::Describe(eng::TypeTable<HeroRedManager>& t) {
    DescribeHero(t);
    t.Field("percentageHeroRed", &HeroRedManager::percentageHeroRed)
        .Field("forceUpHero", &HeroRedManager::forceUpHero)
        .Field("forceJump", &HeroRedManager::forceJump)
        .Op("HeroRedReady", &HeroRedManager::HeroRedReady)
        .Op("HeroRedAction", &HeroRedManager::HeroRedAction)
        .Op("HeroRedRevival", &HeroRedManager::HeroRedRevival)
        .Op("ResetHeroRed", &HeroRedManager::ResetHeroRed)
        .Op("EventAnimationJumpFlyAddForce", &HeroRedManager::EventAnimationJumpFlyAddForce)
        .Op("EventAniamtionJumpFlyEnd", &HeroRedManager::EventAniamtionJumpFlyEnd);
}

// For example, an entry speed of 5 and a percentage of 1.2 give 6 for both speeds.
void HeroRedManager::PlayerManager_eventPlayerChangeSpeedMove() {
    if (!PlayerManager::instance) return;
    speedFlyDefault = speedFlyCurrent = PlayerManager::instance->speedMoveEntry * percentageHeroRed;
}

void HeroRedManager::ResetHero() {
    StandUp();
    // The jump clip's end call, which would give the flap back, may never come.
    isButtonJump = true;
}

void HeroRedManager::FirstAction() {
    HeroManager::FirstAction();
    isButtonJump = true;
}

void HeroRedManager::PlayerManager_eventPlayerFixedUpdate() {
    if (!body) return;
    const float dt = eng::Time::fixedDeltaTime;

    // Towards the target speed from either side, never past it.
    eng::Vec2 v = body->Velocity();
    // With a target of 5 and a step of 0.02 s the change is 0.1, so 4.95 would become 5.05 and is
    // cut to 5. Without the cut the speed would swing around the target.
    if (v.x < speedFlyCurrent) {
        v.x += speedFlyCurrent * dt;
        if (v.x > speedFlyCurrent) v.x = speedFlyCurrent;
    } else if (v.x > speedFlyCurrent) {
        v.x -= speedFlyCurrent * dt;
        if (v.x < speedFlyCurrent) v.x = speedFlyCurrent;
    }
    body->SetVelocity(v);

    if (FloorWithinReach(eng::Vec2::Down())) {
        // Hovering over a near floor: pushed up harder and never falling onto it.
        body->AddForce(kForceHover);
        v = body->Velocity();
        if (v.y < 0) body->SetVelocity({v.x, 0});
    } else {
        body->AddForce(forceUpHero);
    }
    // Comes last so that it overrides the vertical speed left by the floor branch; the horizontal
    // speed is kept.
    if (FloorWithinReach(eng::Vec2::Up())) body->SetVelocity({body->Velocity().x, 0});
}

void HeroRedManager::PlayerManager_eventPlayerEatEnergy() {
    // Scaled from the default, not the current speed, so a second pickup does not multiply again:
    // 5 at rate 2 gives 10 both times.
    speedFlyCurrent = speedFlyDefault * RatePower();
    ShowEffectEnergy(true);
}

void HeroRedManager::PlayerManager_eventPlayerOverEnergy() {
    speedFlyCurrent = speedFlyDefault;
    ShowEffectEnergy(false);
}

void HeroRedManager::PlayerControlManager_eventButtonJump() {
    if (!isButtonJump) return;
    SetFlag("isJump", true);
    isButtonJump = false;
}

void HeroRedManager::EventAnimationJumpFlyAddForce() {
    // Replaces the vertical speed instead of adding to it, so a flap starts equally strong from a
    // fall or a rise.
    if (body) body->SetVelocity({body->Velocity().x, forceJump});
}

void HeroRedManager::EventAniamtionJumpFlyEnd() {
    isButtonJump = true;
    SetFlag("isJump", false);
}

void HeroRedManager::Velocity(eng::Vec2 velocity) {
    if (body) body->SetVelocity(velocity);
}

void HeroRedManager::PlayStopped() {
    if (body) body->SetVelocity({0, 0});
}
