#pragma once
// Base of the attackable traps: hit points and the shared damage rules. The player's bullets
// wear the hit points down and a trap whose points run out falls; the hero's body costs the
// trap its contact damage and, when the trap survives that, the player dies. The kinds override
// what the trap does when hit, how it ends (TrapFall) and what it does to the player
// (PlayerUndergoDamage).
//
// Virtual operations in slot order: UndergoBulletPlayerAttack, UndergoCollisionPlayerAttack
// (the damage interface), then TrapFall, PlayerUndergoDamage. Kinds derived later (the Duzid
// Orazo boss's dropped trap) rely on that order.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/IUndergoPlayerAttack.h"

class TrapManager : public eng::Behaviour, public IUndergoPlayerAttack {
public:
    static void Describe(eng::TypeTable<TrapManager>& t);

    /// A bullet: ignored once the hit points are used up; falls when they run out.
    void UndergoBulletPlayerAttack(int damage) override;
    /// The hero's body: the damage is always taken (the count may go below 0); the trap falls
    /// at 0 or below, otherwise it hurts the player. Never both.
    void UndergoCollisionPlayerAttack(int damageCollision) override;

    /// Remaining hit points.
    int HpTrap() const { return hpTrap; }

protected:
    /// The trap's end: deactivates its object.
    virtual void TrapFall();
    /// What the trap does to the player: costs a life through the level state.
    virtual void PlayerUndergoDamage();

    int hpTrap = 10;
};
