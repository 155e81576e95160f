/*
 * Gives a hero its common machinery: finding its components, entering and leaving play, attacking
 * and running. Action resets the hero through the virtual ResetHero, clears its animation flags
 * and then registers its callbacks, and from there the input, energy and physics-step events reach
 * the derived class. The attack runs in three parts: the button raises a flag, PlayerAttackBullet
 * spends the bullet and fires, and EndEventAnimationAttack lowers the flag. Body, animator and
 * effect may be absent, so the helpers test them before use.
 */
#include "game/player/heroes/HeroManager.h"

#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/bullets/PlayerBulletManager.h"

namespace {
// How far the heroes' floor and ceiling probes reach.
constexpr float kProbeLength = 1;
}  // namespace

// The speed event is registered here and not in FirstAction, so a hero takes in speed changes even
// before it is made the active one.
void HeroManager::Awake() {
    PlayerBehaviour::Awake();
    body = GetObject()->GetComponent<eng::Rigidbody>();
    animator = GetObject()->GetComponent<eng::Animator>();
    PlayerManager::eventPlayerChangeSpeedMove.Add(
        this, [this] { PlayerManager_eventPlayerChangeSpeedMove(); });
}

void HeroManager::Start() {
    PlayerBehaviour::Start();
    ShowEffectEnergy(false);
}

// Without a player manager the hero stays where it is, but its flags are still cleared.
void HeroManager::StatusBasicGeneral() {
    if (PlayerManager::instance)
        GetObject()->SetPosition(PlayerManager::instance->GetObject()->Position());
    ResetAnimation();
}

void HeroManager::ResetAnimation() {
    if (hasJumpPose) SetFlag("isJump", false);
    SetFlag("isAttack", false);
    SetFlag("isDied", false);
}

// The registrations come last, so the first callback meets a hero that is already upright, dynamic
// and free of old flags.
void HeroManager::Action() {
    ResetHero();
    ResetAnimation();
    FirstAction();
}

// Registers nothing: the callbacks made by the last Action are left as they are.
void HeroManager::Revival() {
    ResetHero();
    ResetAnimation();
}

void HeroManager::FirstAction() {
    // Each clear has to precede the Adds to its events; the other way round it would remove this
    // hero's own callbacks.
    PlayerControlManager::ClearEventControl();
    PlayerControlManager::eventButtonJump.Add(this,
                                              [this] { PlayerControlManager_eventButtonJump(); });
    PlayerControlManager::eventButtonAttack.Add(
        this, [this] { PlayerControlManager_eventButtonAttack(); });
    PlayerManager::eventPlayerEatEnergy.Add(this, [this] { PlayerManager_eventPlayerEatEnergy(); });
    PlayerManager::eventPlayerOverEnergy.Add(this,
                                             [this] { PlayerManager_eventPlayerOverEnergy(); });
    PlayerManager::ClearEventFixedUpdate();
    PlayerManager::eventPlayerFixedUpdate.Add(this,
                                              [this] { PlayerManager_eventPlayerFixedUpdate(); });
}

void HeroManager::PlayerControlManager_eventButtonAttack() {
    GameLevelManager* level = GameLevelManager::instance.Get();
    if (level && level->GetBullet(hero) >= 1) SetFlag("isAttack", true);
}

// The bullet is taken before the copy is made. objBulletIns keeps the latest copy only, so a
// second shot replaces the reference to the first.
void HeroManager::PlayerAttackBullet() {
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->LostBullet(1, hero);
    eng::Object* where = tfPointAttack ? tfPointAttack.Get() : GetObject();
    eng::Object* copy = eng::Instantiate(objBullet, where->Position(), 0.0f, nullptr);
    if (auto* flight = copy ? copy->GetComponent<PlayerBulletManager>() : nullptr)
        flight->ActionBulletPlayer(eng::Vec2::Right(), speedBullet, damageBullet);
    objBulletIns = copy;
}

void HeroManager::EndEventAnimationAttack() {
    SetFlag("isAttack", false);
}

void HeroManager::AddForce(eng::Vec2 force) {
    if (body) body->AddForce(force);
}

void HeroManager::PlayerDied() {
    SetFlag("isDied", true);
}

// A static body is not moved by gravity or forces, so a parked hero stays put until StandUp makes
// it dynamic again.
void HeroManager::Park() {
    GetObject()->SetLocalRotation(0);
    if (body) body->SetType(eng::BodyType::Static);
    ResetAnimation();
}

void HeroManager::StandUp() {
    GetObject()->SetLocalRotation(0);
    if (body) body->SetType(eng::BodyType::Dynamic);
}

// With target 5 and a step of 0.02 s the speed changes by 0.1 a step, so a start from 0 takes
// about one second.
void HeroManager::Run(float& speedMove, float target, float normal) {
    const float dt = eng::Time::fixedDeltaTime;
    if (speedMove < target) {
        speedMove += target * dt;
        if (speedMove > target) speedMove = target;
    } else if (speedMove > normal) {
        // Compared with the speed outside energy mode: after an energy mode above 1 the hero
        // slows back, while one below 1 never slows a hero already running at that speed.
        speedMove -= target * dt;
        // Also holds a steady energy run: with normal 5 and target 10, a speed of 10 drops to 9.8
        // and is put back to 10 in the same step.
        if (speedMove < target) speedMove = target;
    }
    // The position carries the run; the body keeps only gravity and contacts.
    GetObject()->Translate({speedMove * dt, 0}, eng::Space::Self);
}

// The ray starts at the hero's position, not at its edge, so the 1 unit includes the hero's own
// half height.
bool HeroManager::FloorWithinReach(eng::Vec2 direction) const {
    return static_cast<bool>(eng::Physics::Raycast(GetObject()->Position().xy(), direction,
                                                   kProbeLength, LayerManager::iLayerMaskFloor));
}

float HeroManager::RatePower() {
    return PlayerManager::instance ? PlayerManager::instance->ratePower() : 1.0f;
}

void HeroManager::ShowEffectEnergy(bool shown) {
    if (objEffectEnergy) objEffectEnergy->SetActive(shown);
}

void HeroManager::SetFlag(const char* name, bool value) {
    if (animator && animator->Controller()) animator->SetBool(name, value);
}
