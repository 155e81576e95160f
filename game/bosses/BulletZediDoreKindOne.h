#pragma once
// Zedi Dore's straight bullet: moves by its launch direction times its launch speed each step
// and is deactivated once it has lived timeLife seconds, wherever it is.
#include "game/bosses/BulletOfBossManager.h"

class BulletZediDoreKindOne : public BulletOfBossManager {
public:
    static void Describe(eng::TypeTable<BulletZediDoreKindOne>& t);

    void FixedUpdate() override;

    float TimeLifeCurrent() const { return timeLifeCurrent; }

private:
    float timeLife = 5;
    float timeLifeCurrent = 0;
};
