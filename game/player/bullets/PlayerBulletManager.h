#pragma once
// The common base of the heroes' bullets. A hero copies its bullet template at its attack point
// and starts it with ActionBulletPlayer; from then on the bullet ages every physics step (its
// own, independent of the player hub, so bullets fly on while play is stopped), damages the
// first damageable thing it overlaps, explodes there or on the floor, and explodes by itself
// once its life time is over. A spent bullet is deactivated and never acts again.
//
// The base only ages; the kinds (BulletHeroRed, BulletHeroBlue, BulletHeroGreen) also fly.
#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class PlayerBulletManager : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<PlayerBulletManager>& t);

    /// Starts the bullet: it flies along direction at speedMove units per second and deals
    /// damage to what it hits. Before this call the bullet neither ages nor moves.
    virtual void ActionBulletPlayer(eng::Vec2 direction, float speedMove, int damage);
    /// The life time: ages by the fixed step while flying and explodes once the time flown
    /// exceeds timeExits (reaching it is not enough).
    void FixedUpdate() override;
    /// Deactivates the bullet and leaves its explosion effect (if any) where it was.
    virtual void BulletExplosion();
    /// Damages an IUndergoPlayerAttack on the other collider's object and explodes; otherwise
    /// explodes on the "Floor" layer. One explosion at most: a spent bullet ignores the rest.
    void OnTriggerEnter(eng::Collider* other) override;

    // Read by tests and tools; the bullet's state is its own.
    bool IsAction() const { return isAction; }
    int DamgeBullet() const { return damgeBullet; }
    eng::Vec2 Direction() const { return direction; }
    float SpeedMove() const { return speedMove; }
    float TimeExits() const { return timeExits; }
    float TimeExitsCurrent() const { return timeExitsCurrent; }

private:
    eng::Template objExplosion;

protected:
    float timeExits = 0;
    int damgeBullet = 10;
    eng::Vec2 direction;
    float speedMove = 0;
    bool isAction = false;

    /// The flight shared by the kinds: the base step, then, while still flying, a move by
    /// direction x fixed step x speedMove along the bullet's own axes.
    void FlyStep();

private:
    float timeExitsCurrent = 0;
};
