/*
 * Adds no fields, so the type table is left untouched.
 */
#include "game/bosses/RuvizBullet_3.h"

#include "engine/data/Fields.h"

void RuvizBullet_3::Describe(eng::TypeTable<RuvizBullet_3>& t) {
    (void)t;
}
