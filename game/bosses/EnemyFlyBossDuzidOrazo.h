#pragma once
// The enemy the Duzid Orazo boss drops: an ordinary enemy with nothing of its own (10 hit
// points, worth 10 points by default); whatever motion it has comes from its template.
#include "game/enemies/EnemyManager.h"

class EnemyFlyBossDuzidOrazo : public EnemyManager {
public:
    static void Describe(eng::TypeTable<EnemyFlyBossDuzidOrazo>& t);
};
