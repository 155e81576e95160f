#pragma once
// The cage around a creature (ItemsConfineInCage). Its solid box keeps the hero from the
// creature until one of the player's bullets, whatever its damage, breaks it open: the box
// goes off, "isCageBroken" plays and its animation hides the cage (HideObjCage). The hero's
// body touching the cage does nothing to it.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/IUndergoPlayerAttack.h"

namespace eng {
class Animator;
class AudioClip;
class BoxCollider;
}  // namespace eng

class ItemsCage : public eng::Behaviour, public IUndergoPlayerAttack {
public:
    static void Describe(eng::TypeTable<ItemsCage>& t);

    /// Finds its own box and animator.
    void Awake() override;

    /// Breaks the cage open; the damage plays no part.
    void UndergoBulletPlayerAttack(int damage) override;
    /// Nothing: the hero cannot break the cage by touching it.
    void UndergoCollisionPlayerAttack(int damageCollision) override;
    /// Clip event at the end of the breaking animation: deactivates the cage.
    void HideObjCage();

private:
    float volumeCageBroken = 1;
    const eng::AudioClip* acCageBroken = nullptr;  // optional
    eng::Ref<eng::BoxCollider> boxCol;
    eng::Ref<eng::Animator> animator;
};
