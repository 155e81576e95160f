#pragma once
// The meteor shower of the Duzid Orazo boss: before its first frame it lays numberMeteors
// meteors, each at a random offset from itself (the same range on both axes) as its child, and
// launches each straight down at a speed of its own. The shower object stays in the scene.
#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class ItemsKillHitTheGroundBossDuzidOrazo : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<ItemsKillHitTheGroundBossDuzidOrazo>& t);

    void Start() override;

private:
    int numberMeteors = 5;
    eng::Vec2 speedMoveMeteors{2, 4};
    eng::Vec2 distanceIns{-3, 3};
    eng::Template objMeteors;
};
