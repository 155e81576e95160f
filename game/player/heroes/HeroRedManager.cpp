#include "game/player/heroes/HeroRedManager.h"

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
// The hover push within reach of a floor, and how far the floor and ceiling probes reach.
constexpr eng::Vec2 kForceHover{0, 10};
constexpr float kProbeLength = 1;
}  // namespace

void HeroRedManager::Describe(eng::TypeTable<HeroRedManager>& t) {
    t.Field("percentageHeroRed", &HeroRedManager::percentageHeroRed)
        .Field("forceUpHero", &HeroRedManager::forceUpHero)
        .Field("forceJump", &HeroRedManager::forceJump)
        .Field("damageBullet", &HeroRedManager::damageBullet)
        .Field("speedBullet", &HeroRedManager::speedBullet)
        .Field("objBullet", &HeroRedManager::objBullet)
        .Field("tfPointAttack", &HeroRedManager::tfPointAttack)
        .Field("objEffectEnergy", &HeroRedManager::objEffectEnergy)
        .Op("StatusBasicGeneral", &HeroRedManager::StatusBasicGeneral)
        .Op("HeroRedReady", &HeroRedManager::HeroRedReady)
        .Op("HeroRedAction", &HeroRedManager::HeroRedAction)
        .Op("HeroRedRevival", &HeroRedManager::HeroRedRevival)
        .Op("ResetHeroRed", &HeroRedManager::ResetHeroRed)
        .Op("ResetAnimation", &HeroRedManager::ResetAnimation)
        .Op("PlayerDied", &HeroRedManager::PlayerDied)
        .Op("PlayerAttackBullet", &HeroRedManager::PlayerAttackBullet)
        .Op("EndEventAnimationAttack", &HeroRedManager::EndEventAnimationAttack)
        .Op("EventAnimationJumpFlyAddForce", &HeroRedManager::EventAnimationJumpFlyAddForce)
        .Op("EventAniamtionJumpFlyEnd", &HeroRedManager::EventAniamtionJumpFlyEnd);
}

void HeroRedManager::Awake() {
    PlayerBehaviour::Awake();
    body = GetObject()->GetComponent<eng::Rigidbody>();
    animator = GetObject()->GetComponent<eng::Animator>();
    PlayerManager::eventPlayerChangeSpeedMove.Add(
        this, [this] { PlayerManager_eventPlayerChangeSpeedMove(); });
}

void HeroRedManager::Start() {
    PlayerBehaviour::Start();
    if (objEffectEnergy) objEffectEnergy->SetActive(false);
}

void HeroRedManager::PlayerManager_eventPlayerChangeSpeedMove() {
    if (!PlayerManager::instance) return;
    speedFlyDefault = speedFlyCurrent = PlayerManager::instance->speedMoveEntry * percentageHeroRed;
}

void HeroRedManager::StatusBasicGeneral() {
    if (PlayerManager::instance)
        GetObject()->SetPosition(PlayerManager::instance->GetObject()->Position());
    ResetAnimation();
}

void HeroRedManager::HeroRedReady() {
    GetObject()->SetLocalRotation(0);
    if (body) body->SetType(eng::BodyType::Static);
    ResetAnimation();
}

void HeroRedManager::HeroRedAction() {
    ResetHeroRed();
    ResetAnimation();
    FirstAction();
}

void HeroRedManager::HeroRedRevival() {
    ResetHeroRed();
    ResetAnimation();
}

void HeroRedManager::ResetHeroRed() {
    GetObject()->SetLocalRotation(0);
    if (body) body->SetType(eng::BodyType::Dynamic);
}

void HeroRedManager::ResetAnimation() {
    hero_attack::SetFlag(animator.Get(), "isJump", false);
    hero_attack::SetFlag(animator.Get(), "isAttack", false);
    hero_attack::SetFlag(animator.Get(), "isDied", false);
}

void HeroRedManager::FirstAction() {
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
    isButtonJump = true;
}

void HeroRedManager::PlayerManager_eventPlayerFixedUpdate() {
    if (!body) return;
    const float dt = eng::Time::fixedDeltaTime;

    // Towards the target speed from either side, never past it.
    eng::Vec2 v = body->Velocity();
    if (v.x < speedFlyCurrent) {
        v.x += speedFlyCurrent * dt;
        if (v.x > speedFlyCurrent) v.x = speedFlyCurrent;
    } else if (v.x > speedFlyCurrent) {
        v.x -= speedFlyCurrent * dt;
        if (v.x < speedFlyCurrent) v.x = speedFlyCurrent;
    }
    body->SetVelocity(v);

    const eng::Vec2 position = GetObject()->Position().xy();
    if (eng::Physics::Raycast(position, eng::Vec2::Down(), kProbeLength,
                              LayerManager::iLayerMaskFloor)) {
        // Hovering over a near floor: pushed up harder and never falling onto it.
        body->AddForce(kForceHover);
        v = body->Velocity();
        if (v.y < 0) body->SetVelocity({v.x, 0});
    } else {
        body->AddForce(forceUpHero);
    }
    if (eng::Physics::Raycast(position, eng::Vec2::Up(), kProbeLength,
                              LayerManager::iLayerMaskFloor)) {
        body->SetVelocity({body->Velocity().x, 0});
    }
}

void HeroRedManager::PlayerManager_eventPlayerEatEnergy() {
    const float rate = PlayerManager::instance ? PlayerManager::instance->ratePower() : 1.0f;
    speedFlyCurrent = speedFlyDefault * rate;
    if (objEffectEnergy) objEffectEnergy->SetActive(true);
}

void HeroRedManager::PlayerManager_eventPlayerOverEnergy() {
    speedFlyCurrent = speedFlyDefault;
    if (objEffectEnergy) objEffectEnergy->SetActive(false);
}

void HeroRedManager::PlayerControlManager_eventButtonJump() {
    if (!isButtonJump) return;
    hero_attack::SetFlag(animator.Get(), "isJump", true);
    isButtonJump = false;
}

void HeroRedManager::PlayerControlManager_eventButtonAttack() {
    hero_attack::StartAttack(CharacterHero::HeroRed, animator.Get());
}

void HeroRedManager::PlayerAttackBullet() {
    objBulletIns = hero_attack::FireBullet(CharacterHero::HeroRed, objBullet, tfPointAttack.Get(),
                                           GetObject(), speedBullet, damageBullet);
}

void HeroRedManager::EndEventAnimationAttack() {
    hero_attack::SetFlag(animator.Get(), "isAttack", false);
}

void HeroRedManager::EventAnimationJumpFlyAddForce() {
    if (body) body->SetVelocity({body->Velocity().x, forceJump});
}

void HeroRedManager::EventAniamtionJumpFlyEnd() {
    isButtonJump = true;
    hero_attack::SetFlag(animator.Get(), "isJump", false);
}

void HeroRedManager::AddForce(eng::Vec2 force) {
    if (body) body->AddForce(force);
}

void HeroRedManager::Velocity(eng::Vec2 velocity) {
    if (body) body->SetVelocity(velocity);
}

void HeroRedManager::PlayerDied() {
    hero_attack::SetFlag(animator.Get(), "isDied", true);
}
