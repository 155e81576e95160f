#pragma once
// Base of the bosses that can be fought: hit points that the heroes' bullets wear down, and a
// body that kills the player on contact without losing anything. A beaten boss is deactivated;
// it gives no points and does not end the level.
//
// Virtual operations in slot order: UndergoBulletPlayerAttack, UndergoCollisionPlayerAttack
// (the damage interface), then BossFall, PlayerUndergoDamage.
#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/IUndergoPlayerAttack.h"

class BossManager : public eng::Behaviour, public IUndergoPlayerAttack {
public:
    static void Describe(eng::TypeTable<BossManager>& t);

    /// Takes damage off the hit points and falls at 0 or below; ignored once they are used up.
    void UndergoBulletPlayerAttack(int damage) override;
    /// The player dies; the boss keeps its hit points whatever the contact damage.
    void UndergoCollisionPlayerAttack(int damageCollision) override;

    /// Remaining hit points (read by tests and the built-in player).
    int HpBoss() const { return hpBoss; }

    /// Where the level's main camera stands: the level camera when the scene has one, else the
    /// first enabled camera. False when there is neither.
    static bool MainCameraPosition(eng::Vec3& out);

protected:
    /// The boss's end: deactivates its object; bullets already fired fly on.
    virtual void BossFall();
    /// What the boss does to the player: costs a life through the level state.
    virtual void PlayerUndergoDamage();

    int hpBoss = 10;
};
