#pragma once
// Ruviz's first bullet: flies left at its launch speed for timeExist seconds, then stops where
// it is and stays there, still deadly to the touch.
#include "game/bosses/BulletOfBossManager.h"

class RuvizBullet_1 : public BulletOfBossManager {
public:
    static void Describe(eng::TypeTable<RuvizBullet_1>& t);

    /// Stores the launch and (re)starts the flight.
    void ActionBullet(float speed, eng::Vec2 direction) override;
    /// While flying: left by the launch speed (the stored direction plays no part).
    void FixedUpdate() override;

    bool IsMove() const { return isMove; }
    float TimeExitsCurrent() const { return timeExitsCurrent; }

private:
    float timeExist = 3;
    float timeExitsCurrent = 0;
    bool isMove = true;
};
