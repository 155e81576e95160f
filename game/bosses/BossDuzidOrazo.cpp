/*
 * Runs a cycle that advances through animator parameters and clip events, with no update loop.
 * PlayerAppear slows the game, shows the boss and sets "isAppear"; the appearance's end event then
 * sets the parameter of one attack. That attack's end event clears the parameter and leaves the
 * hazard, and the disappearance's end event hides the boss. The time scale is global, so
 * isSlowMotion records whether this boss still holds it lowered.
 */
#include "game/bosses/BossDuzidOrazo.h"

#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/render/SpriteRenderer.h"

namespace {
const char* const kAppear = "isAppear";
const char* const kHitTheGround = "isKillHitTheGround";
const char* const kDropEnemy = "isKillDropEnemy";
const char* const kDropTrap = "isKillDropTrap";
}  // namespace

void BossDuzidOrazo::Describe(eng::TypeTable<BossDuzidOrazo>& t) {
    t.Field("itemsKillHitTheGround", &BossDuzidOrazo::itemsKillHitTheGround)
        .Field("tfPointAttackEnemy", &BossDuzidOrazo::tfPointAttackEnemy)
        .Field("objEnemy", &BossDuzidOrazo::objEnemy)
        .Field("objTrap", &BossDuzidOrazo::objTrap)
        .Op("EventAnimationEndAppear", &BossDuzidOrazo::EventAnimationEndAppear)
        .Op("EventAnimationEndHitTheGround", &BossDuzidOrazo::EventAnimationEndHitTheGround)
        .Op("EventAniamtionEndKillDropEnemy", &BossDuzidOrazo::EventAniamtionEndKillDropEnemy)
        .Op("EventAnimationEndDropTrap", &BossDuzidOrazo::EventAnimationEndDropTrap)
        .Op("EventAnimationEndDisappear", &BossDuzidOrazo::EventAnimationEndDisappear);
}

void BossDuzidOrazo::Awake() {
    instance = this;
    animator = GetObject()->GetComponent<eng::Animator>();
    ShowLook(false);
}

void BossDuzidOrazo::OnDestroy() {
    // Only a boss still in its cycle resets the time scale; one destroyed off stage leaves alone
    // whatever value is set then.
    if (isSlowMotion) PlayerDisappear();
}

void BossDuzidOrazo::PlayerAppear(eng::Vec2 localAppear) {
    eng::Time::timeScale = kSlowMotion;
    isSlowMotion = true;
    GetObject()->SetPosition(eng::Vec3(localAppear, 0));
    SetParameter(kAppear, true);
    ShowLook(true);
}

void BossDuzidOrazo::PlayerDisappear() {
    eng::Time::timeScale = 1;
    isSlowMotion = false;
}

void BossDuzidOrazo::EventAnimationEndAppear() {
    switch (eng::Random::Range(0, 3)) {
        case 0:
            SetParameter(kHitTheGround, true);
            break;
        case 1:
            SetParameter(kDropEnemy, true);
            break;
        default:
            SetParameter(kDropTrap, true);
            break;
    }
}

void BossDuzidOrazo::EventAnimationEndHitTheGround() {
    SetParameter(kHitTheGround, false);
    // With the boss at height 2 the shower is created at 2 + 5 = 7; without a template the attack
    // just ends.
    if (itemsKillHitTheGround)
        eng::Instantiate(itemsKillHitTheGround,
                         GetObject()->Position() + eng::Vec3(0, kShowerHeight, 0), 0.0f, nullptr);
}

void BossDuzidOrazo::EventAniamtionEndKillDropEnemy() {
    SetParameter(kDropEnemy, false);
    DropAtPointAttack(objEnemy);
}

void BossDuzidOrazo::EventAnimationEndDropTrap() {
    SetParameter(kDropTrap, false);
    DropAtPointAttack(objTrap);
}

void BossDuzidOrazo::EventAnimationEndDisappear() {
    eng::Time::timeScale = 1;
    SetParameter(kAppear, false);
    ShowLook(false);
    // Also clears isSlowMotion, so a later OnDestroy does not touch the time scale again.
    PlayerDisappear();
}

void BossDuzidOrazo::SetParameter(const char* name, bool value) {
    if (eng::Animator* a = animator.Get()) a->SetBool(name, value);
}

void BossDuzidOrazo::DropAtPointAttack(const eng::Template& t) {
    // The callers have already cleared their parameter, so an unset template costs only the drop.
    if (!t) return;
    const eng::Vec3 where =
        tfPointAttackEnemy ? tfPointAttackEnemy->Position() : GetObject()->Position();
    eng::Instantiate(t, where, 0.0f, nullptr);
}

void BossDuzidOrazo::ShowLook(bool shown) {
    // Switches the renderer alone; the object stays active while hidden.
    if (auto* look = GetObject()->GetComponent<eng::SpriteRenderer>()) look->SetEnabled(shown);
}
