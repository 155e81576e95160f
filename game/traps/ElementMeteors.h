#pragma once
// One meteor: an attackable trap that waits where it was placed until it is launched, then flies
// in a straight line for timeAction seconds and stops where it is, still a trap.
#include "engine/base/Math.h"
#include "engine/data/TypeRegistry.h"
#include "game/traps/TrapManager.h"

class ElementMeteors : public TrapManager {
public:
    static void Describe(eng::TypeTable<ElementMeteors>& t);

    /// Waiting: not flying, nothing flown yet.
    void Awake() override;
    /// While flying: moves by directionFly x speedMove x step length along its own axes.
    void FixedUpdate() override;

    /// Launches the meteor with its speed factor and direction (not normalised).
    void ActionMeteors(float speedMove, eng::Vec2 directionFly);

    bool IsAction() const { return isAction; }
    float SpeedMove() const { return speedMove; }
    eng::Vec2 DirectionFly() const { return directionFly; }
    float TimeAction() const { return timeAction; }
    float TimeCurrent() const { return timeCurrent; }

private:
    float speedMove = 0;
    eng::Vec2 directionFly;
    bool isAction = false;
    /// Length of the flight, seconds.
    float timeAction = 5;
    float timeCurrent = 0;
};
