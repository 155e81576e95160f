#pragma once
// The red hero's bullet: flies in a straight line along its direction.
#include "game/player/bullets/PlayerBulletManager.h"

class BulletHeroRed : public PlayerBulletManager {
public:
    static void Describe(eng::TypeTable<BulletHeroRed>& t);

    void FixedUpdate() override;
};
