#include "game/player/heroes/HeroGreenManager.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerManager.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/heroes/HeroAttack.h"

namespace {
// Gravity of a hero standing on the floor (its opposite: on the ceiling), the speed it leaves
// its surface with, and how near that surface must be for a switch.
constexpr float kGravity = 2;
constexpr float kSwitchSpeed = 2;
constexpr float kProbeLength = 1;
}  // namespace

void HeroGreenManager::Describe(eng::TypeTable<HeroGreenManager>& t) {
    t.Field("percentageHeroRedMoveLand", &HeroGreenManager::percentageHeroRedMoveLand)
        .Field("objEffectEnergy", &HeroGreenManager::objEffectEnergy)
        .Field("damageBullet", &HeroGreenManager::damageBullet)
        .Field("speedBullet", &HeroGreenManager::speedBullet)
        .Field("objBullet", &HeroGreenManager::objBullet)
        .Field("tfPointAttack", &HeroGreenManager::tfPointAttack)
        .Op("StatusBasicGeneral", &HeroGreenManager::StatusBasicGeneral)
        .Op("HeroGreenReady", &HeroGreenManager::HeroGreenReady)
        .Op("HeroGreenAction", &HeroGreenManager::HeroGreenAction)
        .Op("HeroGreenRevival", &HeroGreenManager::HeroGreenRevival)
        .Op("ResetHeroGreen", &HeroGreenManager::ResetHeroGreen)
        .Op("ResetAnimation", &HeroGreenManager::ResetAnimation)
        .Op("PlayerDied", &HeroGreenManager::PlayerDied)
        .Op("PlayerAttackBullet", &HeroGreenManager::PlayerAttackBullet)
        .Op("EndEventAnimationAttack", &HeroGreenManager::EndEventAnimationAttack);
}

void HeroGreenManager::Awake() {
    PlayerBehaviour::Awake();
    animator = GetObject()->GetComponent<eng::Animator>();
    body = GetObject()->GetComponent<eng::Rigidbody>();
    PlayerManager::eventPlayerChangeSpeedMove.Add(
        this, [this] { PlayerManager_eventPlayerChangeSpeedMove(); });
}

void HeroGreenManager::Start() {
    PlayerBehaviour::Start();
    if (objEffectEnergy) objEffectEnergy->SetActive(false);
}

void HeroGreenManager::PlayerManager_eventPlayerChangeSpeedMove() {
    if (!PlayerManager::instance) return;
    speedMoveLandDefault = speedMoveLandCurrent =
        PlayerManager::instance->speedMoveEntry * percentageHeroRedMoveLand;
}

void HeroGreenManager::StatusBasicGeneral() {
    if (PlayerManager::instance)
        GetObject()->SetPosition(PlayerManager::instance->GetObject()->Position());
    ResetAnimation();
}

void HeroGreenManager::HeroGreenReady() {
    GetObject()->SetLocalRotation(0);
    GetObject()->SetLocalScale(eng::Vec2::One());
    if (body) body->SetType(eng::BodyType::Static);
    ResetAnimation();
}

void HeroGreenManager::HeroGreenAction() {
    ResetHeroGreen();
    ResetAnimation();
    FirstAction();
}

void HeroGreenManager::HeroGreenRevival() {
    ResetHeroGreen();
    ResetAnimation();
    speedMove = 0;
}

void HeroGreenManager::ResetHeroGreen() {
    GetObject()->SetLocalRotation(0);
    if (body) body->SetType(eng::BodyType::Dynamic);
    isButtonJump = false;
    if (body) body->SetGravityScale(kGravity);
    const eng::Vec2 scale = GetObject()->LocalScale();
    GetObject()->SetLocalScale({scale.x, std::fabs(scale.y)});
}

void HeroGreenManager::ResetAnimation() {
    hero_attack::SetFlag(animator.Get(), "isAttack", false);
    hero_attack::SetFlag(animator.Get(), "isDied", false);
}

void HeroGreenManager::FirstAction() {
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
    speedMove = 0;
}

void HeroGreenManager::PlayerManager_eventPlayerFixedUpdate() {
    const float dt = eng::Time::fixedDeltaTime;
    if (speedMove < speedMoveLandCurrent) {
        speedMove += speedMoveLandCurrent * dt;
        if (speedMove > speedMoveLandCurrent) speedMove = speedMoveLandCurrent;
    } else if (speedMove > speedMoveLandDefault) {
        speedMove -= speedMoveLandCurrent * dt;
        if (speedMove < speedMoveLandCurrent) speedMove = speedMoveLandCurrent;
    }
    GetObject()->Translate({speedMove * dt, 0}, eng::Space::Self);
}

void HeroGreenManager::PlayerManager_eventPlayerEatEnergy() {
    const float rate = PlayerManager::instance ? PlayerManager::instance->ratePower() : 1.0f;
    speedMoveLandCurrent = speedMoveLandDefault * rate;
    if (objEffectEnergy) objEffectEnergy->SetActive(true);
}

void HeroGreenManager::PlayerManager_eventPlayerOverEnergy() {
    speedMoveLandCurrent = speedMoveLandDefault;
    if (objEffectEnergy) objEffectEnergy->SetActive(false);
}

void HeroGreenManager::PlayerControlManager_eventButtonJump() {
    if (!isButtonJump || !body) return;
    const float gravity = body->GravityScale();
    if (gravity == 0) return;
    // The surface the hero stands on (or now falls towards) must be within reach.
    const bool onFloor = gravity > 0;
    const eng::Vec2 probe = onFloor ? eng::Vec2::Down() : eng::Vec2::Up();
    if (!eng::Physics::Raycast(GetObject()->Position().xy(), probe, kProbeLength,
                               LayerManager::iLayerMaskFloor))
        return;
    ReverseGravity(onFloor);
}

void HeroGreenManager::PlayerControlManager_eventButtonAttack() {
    hero_attack::StartAttack(CharacterHero::HeroGreen, animator.Get());
}

void HeroGreenManager::PlayerAttackBullet() {
    objBulletIns = hero_attack::FireBullet(CharacterHero::HeroGreen, objBullet, tfPointAttack.Get(),
                                           GetObject(), speedBullet, damageBullet);
}

void HeroGreenManager::EndEventAnimationAttack() {
    hero_attack::SetFlag(animator.Get(), "isAttack", false);
}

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
    const float height = std::fabs(scale.y);
    body->SetGravityScale(toCeiling ? -kGravity : kGravity);
    GetObject()->SetLocalScale({scale.x, toCeiling ? -height : height});
    // The whole velocity: any horizontal speed of the body goes too (the run is positional).
    body->SetVelocity({0, toCeiling ? kSwitchSpeed : -kSwitchSpeed});
}

void HeroGreenManager::PlayerDied() {
    if (body) body->SetGravityScale(kGravity);
    const eng::Vec2 scale = GetObject()->LocalScale();
    GetObject()->SetLocalScale({scale.x, std::fabs(scale.y)});
    hero_attack::SetFlag(animator.Get(), "isDied", true);
}

void HeroGreenManager::OnCollisionStay(const eng::Collision& collision) {
    if (collision.other && collision.other->Layer() == LayerManager::iLayerFloor)
        isButtonJump = true;
}
