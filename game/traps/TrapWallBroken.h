#pragma once
// A breakable wall. Bullets and the hero's body act on it by the shared rules; when its hit
// points run out it bursts: its own collider goes off (the object stays active, bare) and each
// of its pieces flies off and disappears two seconds later.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "game/traps/ObjectBroken.h"
#include "game/traps/TrapManager.h"

class TrapWallBroken : public TrapManager {
public:
    /// How long each piece lives after the burst, seconds.
    static constexpr float kTimeExistPieces = 2;

    static void Describe(eng::TypeTable<TrapWallBroken>& t);

    /// Collects the pieces on the wall's object and its active descendants.
    void Awake() override;

    void UndergoBulletPlayerAttack(int damage) override;
    void UndergoCollisionPlayerAttack(int damageCollision) override;

    const std::vector<eng::Ref<ObjectBroken>>& ListObjectBroken() const { return listObjectBroken; }

protected:
    /// Bursts: collider off, every piece thrown.
    void TrapFall() override;

private:
    std::vector<eng::Ref<ObjectBroken>> listObjectBroken;
};
