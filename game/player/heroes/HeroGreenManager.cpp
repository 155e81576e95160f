/*
 * Runs the green hero and flips it between floor and ceiling in place of a jump. The sign of the
 * body's gravity scale tells which surface it belongs to; ReverseGravity changes it together with
 * the vertical scale and the leaving speed, so the three agree. The jump button and AddForce both
 * end there, while reset and death return to the floor through StandOnFloor.
 */
#include "game/player/heroes/HeroGreenManager.h"

#include <cmath>

#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerManager.h"
#include "game/player/PlayerManager.h"

namespace {
// Gravity of a hero standing on the floor (its opposite: on the ceiling), and the speed it
// leaves its surface with.
constexpr float kGravity = 2;
constexpr float kSwitchSpeed = 2;
}  // namespace

void HeroGreenManager::Describe(eng::TypeTable<HeroGreenManager>& t) {
    DescribeHero(t);
    t.Field("percentageHeroRedMoveLand", &HeroGreenManager::percentageHeroRedMoveLand)
        .Op("HeroGreenReady", &HeroGreenManager::HeroGreenReady)
        .Op("HeroGreenAction", &HeroGreenManager::HeroGreenAction)
        .Op("HeroGreenRevival", &HeroGreenManager::HeroGreenRevival)
        .Op("ResetHeroGreen", &HeroGreenManager::ResetHeroGreen);
}

void HeroGreenManager::PlayerManager_eventPlayerChangeSpeedMove() {
    if (!PlayerManager::instance) return;
    speedMoveLandDefault = speedMoveLandCurrent =
        PlayerManager::instance->speedMoveEntry * percentageHeroRedMoveLand;
}

void HeroGreenManager::Ready() {
    // Scale one also undoes the upside-down pose of a ceiling run.
    GetObject()->SetLocalScale(eng::Vec2::One());
    Park();
}

void HeroGreenManager::Revival() {
    HeroManager::Revival();
    speedMove = 0;
}

void HeroGreenManager::ResetHero() {
    StandUp();
    // Blocks the jump button until the next contact with the floor layer.
    isButtonJump = false;
    StandOnFloor();
}

void HeroGreenManager::FirstAction() {
    HeroManager::FirstAction();
    speedMove = 0;
}

void HeroGreenManager::PlayerManager_eventPlayerFixedUpdate() {
    Run(speedMove, speedMoveLandCurrent, speedMoveLandDefault);
}

void HeroGreenManager::PlayerManager_eventPlayerEatEnergy() {
    speedMoveLandCurrent = speedMoveLandDefault * RatePower();
    ShowEffectEnergy(true);
}

void HeroGreenManager::PlayerManager_eventPlayerOverEnergy() {
    speedMoveLandCurrent = speedMoveLandDefault;
    ShowEffectEnergy(false);
}

void HeroGreenManager::PlayerControlManager_eventButtonJump() {
    // Leaving a surface does not clear isButtonJump, so the reach test below is what refuses a
    // press in mid-flight.
    if (!isButtonJump || !body) return;
    const float gravity = body->GravityScale();
    // Without gravity there is no surface to switch from.
    if (gravity == 0) return;
    // The surface the hero stands on (or now falls towards) must be within reach.
    const bool onFloor = gravity > 0;
    if (!FloorWithinReach(onFloor ? eng::Vec2::Down() : eng::Vec2::Up())) return;
    // Being on the floor means going to the ceiling: gravity 2 becomes -2 and the hero leaves
    // upwards at speed 2.
    ReverseGravity(onFloor);
}

// The size and direction of the force are ignored: a push switches surfaces, with no reach test.
void HeroGreenManager::AddForce(eng::Vec2 force) {
    (void)force;
    if (!body) return;
    const float gravity = body->GravityScale();
    if (gravity > 0)
        ReverseGravity(true);
    else if (gravity < 0)
        ReverseGravity(false);
}

void HeroGreenManager::ReverseGravity(bool toCeiling) {
    const eng::Vec2 scale = GetObject()->LocalScale();
    // The magnitude keeps a repeated call harmless: a height of -1 sent to the ceiling again stays
    // -1.
    const float height = std::fabs(scale.y);
    body->SetGravityScale(toCeiling ? -kGravity : kGravity);
    GetObject()->SetLocalScale({scale.x, toCeiling ? -height : height});
    // The whole velocity: any horizontal speed of the body goes too (the run is positional).
    body->SetVelocity({0, toCeiling ? kSwitchSpeed : -kSwitchSpeed});
}

void HeroGreenManager::StandOnFloor() {
    if (body) body->SetGravityScale(kGravity);
    const eng::Vec2 scale = GetObject()->LocalScale();
    GetObject()->SetLocalScale({scale.x, std::fabs(scale.y)});
}

void HeroGreenManager::PlayerDied() {
    // Done before the family's death step, so that step starts with the hero upright and under
    // floor gravity.
    StandOnFloor();
    HeroManager::PlayerDied();
}

void HeroGreenManager::OnCollisionStay(const eng::Collision& collision) {
    if (collision.other && collision.other->Layer() == LayerManager::iLayerFloor)
        isButtonJump = true;
}
