#include "game/player/heroes/HeroBlueManager.h"

#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerManager.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/heroes/HeroAttack.h"

void HeroBlueManager::Describe(eng::TypeTable<HeroBlueManager>& t) {
    t.Field("percentageHeroRedMoveLand", &HeroBlueManager::percentageHeroRedMoveLand)
        .Field("forceJump", &HeroBlueManager::forceJump)
        .Field("objEffectEnergy", &HeroBlueManager::objEffectEnergy)
        .Field("tfCheckPointLeg", &HeroBlueManager::tfCheckPointLeg)
        .Field("damageBullet", &HeroBlueManager::damageBullet)
        .Field("speedBullet", &HeroBlueManager::speedBullet)
        .Field("objBullet", &HeroBlueManager::objBullet)
        .Field("tfPointAttack", &HeroBlueManager::tfPointAttack)
        .Op("StatusBasicGeneral", &HeroBlueManager::StatusBasicGeneral)
        .Op("HeroBlueReady", &HeroBlueManager::HeroBlueReady)
        .Op("HeroBlueAction", &HeroBlueManager::HeroBlueAction)
        .Op("HeroBlueRevival", &HeroBlueManager::HeroBlueRevival)
        .Op("ResetHeroBlue", &HeroBlueManager::ResetHeroBlue)
        .Op("ResetAnimation", &HeroBlueManager::ResetAnimation)
        .Op("PlayerDied", &HeroBlueManager::PlayerDied)
        .Op("PlayerAttackBullet", &HeroBlueManager::PlayerAttackBullet)
        .Op("EndEventAnimationAttack", &HeroBlueManager::EndEventAnimationAttack);
}

void HeroBlueManager::Awake() {
    PlayerBehaviour::Awake();
    animator = GetObject()->GetComponent<eng::Animator>();
    body = GetObject()->GetComponent<eng::Rigidbody>();
    PlayerManager::eventPlayerChangeSpeedMove.Add(
        this, [this] { PlayerManager_eventPlayerChangeSpeedMove(); });
}

void HeroBlueManager::Start() {
    PlayerBehaviour::Start();
    if (objEffectEnergy) objEffectEnergy->SetActive(false);
}

void HeroBlueManager::PlayerManager_eventPlayerChangeSpeedMove() {
    forceJumpCurrent = forceJump;
    if (!PlayerManager::instance) return;
    speedMoveLand = speedMoveLandCurrent =
        PlayerManager::instance->speedMoveEntry * percentageHeroRedMoveLand;
}

void HeroBlueManager::StatusBasicGeneral() {
    if (PlayerManager::instance)
        GetObject()->SetPosition(PlayerManager::instance->GetObject()->Position());
    ResetAnimation();
}

void HeroBlueManager::HeroBlueReady() {
    GetObject()->SetLocalRotation(0);
    if (body) body->SetType(eng::BodyType::Static);
    ResetAnimation();
}

void HeroBlueManager::HeroBlueAction() {
    ResetHeroBlue();
    ResetAnimation();
    FirstAction();
}

void HeroBlueManager::HeroBlueRevival() {
    ResetHeroBlue();
    ResetAnimation();
}

void HeroBlueManager::ResetHeroBlue() {
    GetObject()->SetLocalRotation(0);
    if (body) body->SetType(eng::BodyType::Dynamic);
}

void HeroBlueManager::ResetAnimation() {
    hero_attack::SetFlag(animator.Get(), "isJump", false);
    hero_attack::SetFlag(animator.Get(), "isAttack", false);
    hero_attack::SetFlag(animator.Get(), "isDied", false);
}

void HeroBlueManager::FirstAction() {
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
    PlayerManager::ClearEventUpdate();
    PlayerManager::eventPlayerUpdate.Add(this, [this] { PlayerManager_eventPlayerUpdate(); });
    speedMove = 0;
}

void HeroBlueManager::PlayerManager_eventPlayerFixedUpdate() {
    const float dt = eng::Time::fixedDeltaTime;
    if (speedMove < speedMoveLandCurrent) {
        speedMove += speedMoveLandCurrent * dt;
        if (speedMove > speedMoveLandCurrent) speedMove = speedMoveLandCurrent;
    } else if (speedMove > speedMoveLand) {
        // Compared with the speed outside energy mode: after an energy mode above 1 the hero
        // slows back, while one below 1 never slows a hero already running at speedMoveLand.
        speedMove -= speedMoveLandCurrent * dt;
        if (speedMove < speedMoveLandCurrent) speedMove = speedMoveLandCurrent;
    }
    // The position carries the run; the body keeps only gravity and contacts.
    GetObject()->Translate({speedMove * dt, 0}, eng::Space::Self);
}

void HeroBlueManager::PlayerManager_eventPlayerUpdate() {
    const eng::Vec2 leg = (tfCheckPointLeg ? tfCheckPointLeg.Get() : GetObject())->Position().xy();
    const bool onFloor = eng::Physics::OverlapPoint(leg, LayerManager::iLayerMaskFloor) != nullptr;
    hero_attack::SetFlag(animator.Get(), "isJump", !onFloor);
    isJump = onFloor;
}

void HeroBlueManager::PlayerManager_eventPlayerEatEnergy() {
    const float rate = PlayerManager::instance ? PlayerManager::instance->ratePower() : 1.0f;
    speedMoveLandCurrent = speedMoveLand * rate;
    forceJumpCurrent = forceJump * rate;
    if (objEffectEnergy) objEffectEnergy->SetActive(true);
}

void HeroBlueManager::PlayerManager_eventPlayerOverEnergy() {
    speedMoveLandCurrent = speedMoveLand;
    forceJumpCurrent = forceJump;
    if (objEffectEnergy) objEffectEnergy->SetActive(false);
}

void HeroBlueManager::PlayerControlManager_eventButtonJump() {
    if (isJump && body) body->SetVelocity({body->Velocity().x, forceJumpCurrent});
}

void HeroBlueManager::PlayerControlManager_eventButtonAttack() {
    hero_attack::StartAttack(CharacterHero::HeroBlue, animator.Get());
}

void HeroBlueManager::PlayerAttackBullet() {
    objBulletIns = hero_attack::FireBullet(CharacterHero::HeroBlue, objBullet, tfPointAttack.Get(),
                                           GetObject(), speedBullet, damageBullet);
}

void HeroBlueManager::EndEventAnimationAttack() {
    hero_attack::SetFlag(animator.Get(), "isAttack", false);
}

void HeroBlueManager::AddForce(eng::Vec2 force) {
    if (body) body->AddForce(force);
}

void HeroBlueManager::Velocity(eng::Vec2 velocity) {
    if (body) body->SetVelocity({0, velocity.y});
    speedMove = velocity.x;
}

void HeroBlueManager::PlayerDied() {
    hero_attack::SetFlag(animator.Get(), "isDied", true);
}
