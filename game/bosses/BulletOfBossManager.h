#pragma once
// Base of the bosses' bullets: the launch speed and direction the boss hands over right after
// creating one, and a contact that kills the player and ends the bullet. The heroes' bullets
// do nothing to it (they burst on it), so boss bullets shield whatever is behind them.
//
// Virtual operations in slot order: ActionBullet, UndergoBulletPlayerAttack,
// UndergoCollisionPlayerAttack, then BulletFall, PlayerUndergoDamage.
#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/IUndergoPlayerAttack.h"

class BulletOfBossManager : public eng::Behaviour, public IUndergoPlayerAttack {
public:
    static void Describe(eng::TypeTable<BulletOfBossManager>& t);

    /// Stores the launch parameters; the base moves nothing, each kind decides what to do.
    virtual void ActionBullet(float speed, eng::Vec2 direction);
    /// Nothing happens to a boss bullet hit by a hero's bullet.
    void UndergoBulletPlayerAttack(int damage) override;
    /// The player dies, then the bullet falls.
    void UndergoCollisionPlayerAttack(int damageCollision) override;

    float SpeedMove() const { return speedMove; }
    eng::Vec2 DirectionMove() const { return directionMove; }

protected:
    /// The bullet's end: deactivates its object.
    virtual void BulletFall();
    /// What the bullet does to the player: costs a life through the level state.
    virtual void PlayerUndergoDamage();

    float speedMove = 0;
    eng::Vec2 directionMove;
};
