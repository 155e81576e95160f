#pragma once
// The blue hero's bullet: flies in a straight line along its direction.
#include "game/player/bullets/PlayerBulletManager.h"

class BulletHeroBlue : public PlayerBulletManager {
public:
    static void Describe(eng::TypeTable<BulletHeroBlue>& t);

    void FixedUpdate() override;
};
