/*
 * Adds no fields, so the type table is left untouched.
 */
#include "game/bosses/EnemyFlyBossDuzidOrazo.h"

#include "engine/data/Fields.h"

void EnemyFlyBossDuzidOrazo::Describe(eng::TypeTable<EnemyFlyBossDuzidOrazo>& t) {
    (void)t;
}
