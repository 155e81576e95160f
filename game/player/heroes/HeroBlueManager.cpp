/*
 * Turns the level's base speed into the blue hero's run and handles its floor check and jump. The
 * frame callback stores the floor result in isJump, which the jump button reads. Energy rewrites
 * the Current values from the plain ones, and its end restores them.
 */
#include "game/player/heroes/HeroBlueManager.h"

#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerManager.h"
#include "game/player/PlayerManager.h"

void HeroBlueManager::Describe(eng::TypeTable<HeroBlueManager>& t) {
    DescribeHero(t);
    t.Field("percentageHeroRedMoveLand", &HeroBlueManager::percentageHeroRedMoveLand)
        .Field("forceJump", &HeroBlueManager::forceJump)
        .Field("tfCheckPointLeg", &HeroBlueManager::tfCheckPointLeg)
        .Op("HeroBlueReady", &HeroBlueManager::HeroBlueReady)
        .Op("HeroBlueAction", &HeroBlueManager::HeroBlueAction)
        .Op("HeroBlueRevival", &HeroBlueManager::HeroBlueRevival)
        .Op("ResetHeroBlue", &HeroBlueManager::ResetHeroBlue);
}

void HeroBlueManager::PlayerManager_eventPlayerChangeSpeedMove() {
    forceJumpCurrent = forceJump;
    if (!PlayerManager::instance) return;
    // With the default 0.9, a speedMoveEntry of 10 gives 9 for both speeds.
    speedMoveLand = speedMoveLandCurrent =
        PlayerManager::instance->speedMoveEntry * percentageHeroRedMoveLand;
}

void HeroBlueManager::FirstAction() {
    HeroManager::FirstAction();
    // Emptied first, so repeated calls do not stack up frame callbacks.
    PlayerManager::ClearEventUpdate();
    PlayerManager::eventPlayerUpdate.Add(this, [this] { PlayerManager_eventPlayerUpdate(); });
    speedMove = 0;
}

void HeroBlueManager::PlayerManager_eventPlayerFixedUpdate() {
    Run(speedMove, speedMoveLandCurrent, speedMoveLand);
}

void HeroBlueManager::PlayerManager_eventPlayerUpdate() {
    const eng::Vec2 leg = (tfCheckPointLeg ? tfCheckPointLeg.Get() : GetObject())->Position().xy();
    const bool onFloor = eng::Physics::OverlapPoint(leg, LayerManager::iLayerMaskFloor) != nullptr;
    // The animation flag and the field share a name but are opposites: the flag means airborne,
    // the field means floor underfoot and a jump allowed.
    SetFlag("isJump", !onFloor);
    isJump = onFloor;
}

void HeroBlueManager::PlayerManager_eventPlayerEatEnergy() {
    const float rate = RatePower();
    // Scaled from the plain speed, so multipliers replace each other: 9 at rate 2 gives 18, then
    // at rate 3 gives 27, not 54.
    speedMoveLandCurrent = speedMoveLand * rate;
    forceJumpCurrent = forceJump * rate;
    ShowEffectEnergy(true);
}

void HeroBlueManager::PlayerManager_eventPlayerOverEnergy() {
    speedMoveLandCurrent = speedMoveLand;
    forceJumpCurrent = forceJump;
    ShowEffectEnergy(false);
}

void HeroBlueManager::PlayerControlManager_eventButtonJump() {
    if (isJump && body) body->SetVelocity({body->Velocity().x, forceJumpCurrent});
}

void HeroBlueManager::Velocity(eng::Vec2 velocity) {
    // The run moves the position, so horizontal speed left on the body would add to it.
    if (body) body->SetVelocity({0, velocity.y});
    speedMove = velocity.x;
}
