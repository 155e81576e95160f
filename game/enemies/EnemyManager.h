#pragma once
// The base of every enemy: hit points, a value in points, a death sound and a death effect,
// and the damage rules the kinds share. The heroes' bullets and bodies reach it through
// IUndergoPlayerAttack. A dead enemy is deactivated, never destroyed, and its hit points are
// not restored.
//
// The kinds override the three virtual operations, in this order: the bullet hit, the body
// contact and the fall (EnemyCute overrides all three; the others keep the base rules).
#include "engine/base/Behaviour.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/IUndergoPlayerAttack.h"

namespace eng {
class AudioClip;
}

class EnemyManager : public eng::Behaviour, public IUndergoPlayerAttack {
public:
    static void Describe(eng::TypeTable<EnemyManager>& t);

    /// Takes damage off the hit points and falls at 0 or below; an enemy already at 0 or
    /// below ignores the hit.
    void UndergoBulletPlayerAttack(int damage) override;
    /// The player dies and the enemy falls, whatever its hit points and the damage.
    void UndergoCollisionPlayerAttack(int damageCollision) override;

    // Read by tests and tools.
    int HpEnemy() const { return hpEnemy; }
    int Point() const { return point; }

protected:
    /// The death: deactivated, death sound, points to the level, death effect where it was.
    virtual void EnemyFall();

    /// The death sound through the sound manager (skipped without a clip or a manager).
    void PlaySoundDied() const;
    /// A copy of the death effect at the enemy's position, when there is one.
    void CreateEffectDied(eng::Vec3 where) const;

    int hpEnemy = 10;
    int point = 10;
    eng::Template objEffectEnemyDied;
    float volumeSoundDied = 1;
    const eng::AudioClip* acSoundDied = nullptr;
};
