#pragma once
// The harmless creature: the hero's body touching it earns its points once (a happy
// animation, the player lives); a bullet takes its points from the level instead (a hurt
// animation). Either way its collider goes off at once, and the end of its animation calls
// HideObject, which deactivates it.
#include "engine/base/Ref.h"
#include "game/enemies/EnemyManager.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

class EnemyCute : public EnemyManager {
public:
    static void Describe(eng::TypeTable<EnemyCute>& t);

    /// Shot: falls at the first hit; hit points and damage play no part.
    void UndergoBulletPlayerAttack(int damage) override;
    /// Touched: only the first contact pays its points, plays its sound and sets "isFunny".
    void UndergoCollisionPlayerAttack(int damageCollision) override;
    /// Called by its animation clips when they end: deactivates the creature.
    void HideObject();

    /// Finds its own animator and collider.
    void Awake() override;
    /// Ready for its one contact.
    void Start() override;

    bool IsOnceAction() const { return isOnceAction; }

protected:
    /// Death sound, its points taken from the level, collider off, death effect, "isDied";
    /// the object stays active until its animation calls HideObject.
    void EnemyFall() override;

private:
    bool isOnceAction = false;
    float volumeSoundFunny = 1;
    const eng::AudioClip* acSoundFunnny = nullptr;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Collider> collider;
};
