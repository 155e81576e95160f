/*
 * The launch only records speed and direction and sets isAction; the fixed step then does the
 * moving until the flight time is used up.
 */
#include "game/traps/ElementMeteors.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"

void ElementMeteors::Describe(eng::TypeTable<ElementMeteors>& t) {
    t.Field("timeAction", &ElementMeteors::timeAction);
}

void ElementMeteors::Awake() {
    timeCurrent = 0;
    isAction = false;
}

void ElementMeteors::FixedUpdate() {
    if (!isAction) return;
    const float dt = eng::Time::fixedDeltaTime;
    GetObject()->Translate(directionFly * speedMove * dt, eng::Space::Self);
    timeCurrent += dt;
    // Tested after the move: with timeAction 5 and steps of 0.5, the eleventh step is still flown.
    if (timeCurrent > timeAction) isAction = false;
}

void ElementMeteors::ActionMeteors(float _speedMove, eng::Vec2 _directionFly) {
    isAction = true;
    speedMove = _speedMove;
    directionFly = _directionFly;
}
