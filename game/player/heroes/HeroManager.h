#pragma once
// What the three heroes share, so that each hero's own class holds only its motion and its own
// rules. Every hero lives the same life under PlayerManager: parked (upright, static body at the
// manager's position, flags cleared, no registrations) until the manager activates it, which
// resets it and registers its jump, attack, energy and physics-step callbacks; PlayerDied plays
// the death; the revival makes it upright and dynamic again with cleared flags.
//
// Shared here: finding the body and the animator, answering the speed event, hiding the energy
// effect before the first frame, the move to the manager's position, parking, the attack (the
// button starts the attack animation only when the hero's stock holds a bullet; the animation's
// shot takes one and starts a copy of the bullet at the attack point, always flying right), the
// spring's force and the death pose. The hero answers the events in its own way.
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/EnumManager.h"
#include "game/player/PlayerBehaviour.h"

namespace eng {
class Animator;
class Rigidbody;
}  // namespace eng

class HeroManager : public PlayerBehaviour {
public:
    /// Finds the body and the animator and registers for the speed event.
    void Awake() override;
    /// Hides the energy effect.
    void Start() override;

    /// Which hero this is: its slot in the player manager and the stock its attack draws on.
    CharacterHero Kind() const { return hero; }

    // --- the life cycle, driven by PlayerManager ---------------------------------------------
    /// Parked: upright, static body at rest, flags cleared; no registrations are made.
    virtual void Ready() { Park(); }
    /// Becomes the active hero: reset, flags cleared, then its registrations (FirstAction).
    void Action();
    /// Back after a death, where the player manager has put it: reset and flags cleared.
    virtual void Revival();
    /// Upright and dynamic again, with the hero's own state back to its start.
    virtual void ResetHero() { StandUp(); }
    /// A spring throws the active hero; by default the throw is a force for the coming step.
    virtual void SpringThrow(eng::Vec2 throwSpring) { AddForce(throwSpring); }

    /// Derives the hero's speeds from the player manager's speedMoveEntry.
    virtual void PlayerManager_eventPlayerChangeSpeedMove() = 0;
    /// To the player manager's position (all three coordinates), animation flags cleared.
    void StatusBasicGeneral();
    /// "isJump" (for a hero with a jump pose), "isAttack" and "isDied" to false.
    void ResetAnimation();
    /// Registers, in order: jump and attack (the input hub's earlier registrations cleared
    /// first), the energy start and end, then the physics step (the hub's earlier one cleared
    /// first). A hero that needs more adds it after calling this.
    virtual void FirstAction();

    /// The hero's own step, relayed every physics step while it is active and play runs.
    virtual void PlayerManager_eventPlayerFixedUpdate() = 0;
    virtual void PlayerManager_eventPlayerEatEnergy() = 0;
    virtual void PlayerManager_eventPlayerOverEnergy() = 0;
    virtual void PlayerControlManager_eventButtonJump() = 0;
    /// Starts the attack animation when the hero's stock holds 1 bullet or more; the stock is
    /// taken only by the shot.
    void PlayerControlManager_eventButtonAttack();

    // Called by the attack clip.
    /// Takes one bullet from the hero's stock (not tested again here) and fires a copy of the
    /// bullet at the attack point (the hero's own position when the scene gives no marker)
    /// with no rotation, direction (1, 0), speedBullet and damageBullet.
    void PlayerAttackBullet();
    void EndEventAnimationAttack();

    /// Adds force to the body for the coming physics step.
    virtual void AddForce(eng::Vec2 force);
    /// "isDied" to true.
    void PlayerDied() override;
    /// Play has stopped (death, the end of the level): the hero's own motion ends. Nothing
    /// to do for the runners, whose run is only relayed during play.
    virtual void PlayStopped() {}

    eng::Object* ObjBulletIns() const { return objBulletIns.Get(); }

protected:
    /// hero is the stock the attack draws on; hasJumpPose says whether the animator has "isJump".
    HeroManager(CharacterHero hero, bool hasJumpPose) : hero(hero), hasJumpPose(hasJumpPose) {}

    /// The scene keys and operations every hero publishes under the same name; each hero's
    /// Describe calls it first (its .cpp includes "engine/data/Fields.h").
    template <class T>
    static void DescribeHero(eng::TypeTable<T>& t);

    /// Parked: local rotation zero, static body, flags cleared.
    void Park();
    /// Upright again (local rotation zero) with a dynamic body.
    void StandUp();
    /// The runners' step (blue, green): speedMove rises towards target by target per second
    /// without passing it; otherwise, while above normal (the speed outside energy mode), it
    /// falls by target per second, never below target. Then the position (not the body) moves
    /// by speedMove along the hero's own horizontal axis.
    void Run(float& speedMove, float target, float normal);
    /// A floor-layer collider within 1 unit of the hero's position in that direction.
    bool FloorWithinReach(eng::Vec2 direction) const;

    /// The current energy multiplier (1 without a player manager).
    static float RatePower();
    void ShowEffectEnergy(bool shown);
    /// Sets an animation flag; a hero without an animator (or its controller) has no pose.
    void SetFlag(const char* name, bool value);

    eng::Ref<eng::Object> objEffectEnergy;
    int damageBullet = 0;
    float speedBullet = 0;
    eng::Template objBullet;
    eng::Ref<eng::Object> tfPointAttack;
    eng::Ref<eng::Rigidbody> body;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Object> objBulletIns;

private:
    const CharacterHero hero;
    const bool hasJumpPose;
};

template <class T>
void HeroManager::DescribeHero(eng::TypeTable<T>& t) {
    t.Field("objEffectEnergy", &HeroManager::objEffectEnergy)
        .Field("damageBullet", &HeroManager::damageBullet)
        .Field("speedBullet", &HeroManager::speedBullet)
        .Field("objBullet", &HeroManager::objBullet)
        .Field("tfPointAttack", &HeroManager::tfPointAttack)
        .Op("StatusBasicGeneral", &HeroManager::StatusBasicGeneral)
        .Op("ResetAnimation", &HeroManager::ResetAnimation)
        .Op("PlayerDied", &HeroManager::PlayerDied)
        .Op("PlayerAttackBullet", &HeroManager::PlayerAttackBullet)
        .Op("EndEventAnimationAttack", &HeroManager::EndEventAnimationAttack);
}
