#pragma once
// Ruviz's third bullet: only the base rules. Whatever motion it has comes from its template
// (the shipped one hangs where it was fired, a mine the hero must pass over or under).
#include "game/bosses/BulletOfBossManager.h"

class RuvizBullet_3 : public BulletOfBossManager {
public:
    static void Describe(eng::TypeTable<RuvizBullet_3>& t);
};
