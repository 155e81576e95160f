#pragma once
// The green hero's bullet: flies in a straight line along its direction.
#include "game/player/bullets/PlayerBulletManager.h"

class BulletHeroGreen : public PlayerBulletManager {
public:
    static void Describe(eng::TypeTable<BulletHeroGreen>& t);

    void FixedUpdate() override;
    /// The base explosion, unchanged.
    void BulletExplosion() override;
};
