#include "game/enemies/EnemyFly.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"

void EnemyFly::Describe(eng::TypeTable<EnemyFly>& t) {
    t.Field("speedMove", &EnemyFly::speedMove)
        .Field("isDirectionMoveRight", &EnemyFly::isDirectionMoveRight)
        .Field("isAction", &EnemyFly::isAction)
        .Field("timeAction", &EnemyFly::timeAction)
        .Field("timeCurrent", &EnemyFly::timeCurrent)
        .Op("EnemyElement", &EnemyFly::EnemyElement)
        .Op("ActionEnemyFly", &EnemyFly::ActionEnemyFly);
}

void EnemyFly::EnemyElement() {
    isHeld = true;
    isAction = false;
}

void EnemyFly::ActionEnemyFly() {
    timeCurrent = 0;
    isAction = true;
}

void EnemyFly::Start() {
    // The group's hold wins in either order: held first, the fly stays idle here; started
    // first, the group's hold clears this flight before any step.
    if (!isHeld) isAction = true;
}

void EnemyFly::FixedUpdate() {
    if (!isAction) return;
    const float step = speedMove * eng::Time::fixedDeltaTime;
    GetObject()->Translate({isDirectionMoveRight ? step : -step, 0}, eng::Space::Self);
    timeCurrent += eng::Time::fixedDeltaTime;
    if (timeCurrent > timeAction) {
        timeCurrent = 0;
        isAction = false;
    }
}
