#pragma once
// A spinning ring of pickups. Before its first frame it lays numberItems copies of objItems on
// a circle of the given radius around itself, as its children: the first straight to the
// right of the centre, the others anticlockwise, 360 / numberItems whole degrees apart (seven
// items: 51 degrees, leaving 54 before the first). Every physics step it turns by
// 20 x speedRotation degrees per second, clockwise when isRotationClockWise is set; the
// copies turn with it.
#include "engine/base/Behaviour.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class ItemsRotation : public eng::Behaviour {
public:
    /// Degrees per second for a speedRotation of 1.
    static constexpr float kDegreesPerSpeed = 20;

    static void Describe(eng::TypeTable<ItemsRotation>& t);

    /// Lays out the copies (none when numberItems is 0 or less).
    void Start() override;
    /// Turns the ring.
    void FixedUpdate() override;

    /// The angle between two neighbours: 360 / numberItems in whole degrees (numberItems > 0).
    static int AngleStep(int numberItems) { return 360 / numberItems; }

private:
    eng::Template objItems;
    int numberItems = 5;
    float radius = 1;
    float speedRotation = 0;
    bool isRotationClockWise = false;
};
