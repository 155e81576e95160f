#pragma once
// A spring that throws the active hero, each hero in its own way (HeroManager::SpringThrow):
// the red hero gets the throw as its velocity, the blue hero as a force (50 times stronger,
// added once), the green hero reverses its gravity. It never
// hurts, never breaks, and bullets do nothing to it.
#include "engine/base/Math.h"
#include "engine/data/TypeRegistry.h"
#include "game/traps/TrapManager.h"

class TrapSpring : public TrapManager {
public:
    static void Describe(eng::TypeTable<TrapSpring>& t);

    void UndergoBulletPlayerAttack(int damage) override;
    /// Throws the active hero with directionSpring x forceSpring; hit points untouched.
    void UndergoCollisionPlayerAttack(int damageCollision) override;

    eng::Vec2 DirectionSpring() const { return directionSpring; }
    float ForceSpring() const { return forceSpring; }

protected:
    void PlayerUndergoDamage() override;

private:
    /// Direction of the throw (not normalised).
    eng::Vec2 directionSpring;
    float forceSpring = 0;
};
