#pragma once
// Zedi Dore's spread launcher: launched, it creates three copies of objBullet at its own
// position heading (-1, -1), (-1, 0) and (-1, 1), not normalised, so all three keep the same
// leftward pace and the slanted ones move faster. The launcher itself stays where it is with
// its contact kill.
#include "engine/data/Template.h"
#include "game/bosses/BulletOfBossManager.h"

class BulletZediDoreKindTwo : public BulletOfBossManager {
public:
    static void Describe(eng::TypeTable<BulletZediDoreKindTwo>& t);

    /// Stores the launch, then fans out the three bullets with the same speed.
    void ActionBullet(float speed, eng::Vec2 direction) override;

private:
    eng::Template objBullet;
};
