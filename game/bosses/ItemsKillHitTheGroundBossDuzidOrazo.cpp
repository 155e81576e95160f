/*
 * Spawns the meteors in Start and hands each its launch through ActionMeteors; the class does
 * nothing more after that.
 */
#include "game/bosses/ItemsKillHitTheGroundBossDuzidOrazo.h"

#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/data/Fields.h"
#include "game/traps/ElementMeteors.h"

void ItemsKillHitTheGroundBossDuzidOrazo::Describe(
    eng::TypeTable<ItemsKillHitTheGroundBossDuzidOrazo>& t) {
    t.Field("numberMeteors", &ItemsKillHitTheGroundBossDuzidOrazo::numberMeteors)
        .Field("speedMoveMeteors", &ItemsKillHitTheGroundBossDuzidOrazo::speedMoveMeteors)
        .Field("distanceIns", &ItemsKillHitTheGroundBossDuzidOrazo::distanceIns)
        .Field("objMeteors", &ItemsKillHitTheGroundBossDuzidOrazo::objMeteors);
}

void ItemsKillHitTheGroundBossDuzidOrazo::Start() {
    if (!objMeteors) return;
    eng::Object* self = GetObject();
    const eng::Vec3 centre = self->Position();
    for (int i = 0; i < numberMeteors; ++i) {
        // The draws in this order for each meteor: x offset, y offset, speed.
        const float dx = eng::Random::Range(distanceIns.x, distanceIns.y);
        // distanceIns holds the low and high end of the offset, not an x and a y: with the default
        // (-3, 3) a shower at (10, 5) places meteors at x 7 to 13 and y 2 to 8.
        const float dy = eng::Random::Range(distanceIns.x, distanceIns.y);
        eng::Object* copy =
            eng::Instantiate(objMeteors, eng::Vec3(centre.x + dx, centre.y + dy, 0), 0.0f, self);
        // Drawn before the null check, so a failed copy still uses its three draws.
        const float speed = eng::Random::Range(speedMoveMeteors.x, speedMoveMeteors.y);
        if (!copy) continue;
        if (auto* meteor = copy->GetComponent<ElementMeteors>())
            meteor->ActionMeteors(speed, eng::Vec2(0, -1));
    }
}
