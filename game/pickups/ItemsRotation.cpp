/*
 * Builds the ring once in Start and afterwards turns only its own object, so FixedUpdate never has
 * to touch the copies.
 */
#include "game/pickups/ItemsRotation.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"

void ItemsRotation::Describe(eng::TypeTable<ItemsRotation>& t) {
    t.Field("objItems", &ItemsRotation::objItems)
        .Field("numberItems", &ItemsRotation::numberItems)
        .Field("radius", &ItemsRotation::radius)
        .Field("speedRotation", &ItemsRotation::speedRotation)
        .Field("isRotationClockWise", &ItemsRotation::isRotationClockWise);
}

void ItemsRotation::Start() {
    // Also protects AngleStep, which divides by numberItems.
    if (numberItems <= 0) return;
    const int step = AngleStep(numberItems);
    const eng::Vec3 centre = GetObject()->Position();
    for (int i = 0; i < numberItems; ++i) {
        // With 5 items the step is 72, so i = 2 gives 144 degrees.
        const float a = static_cast<float>(i * step) * eng::kDegToRad;
        const eng::Vec3 at(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0);
        eng::Instantiate(objItems, at, 0.0f, GetObject());
    }
}

void ItemsRotation::FixedUpdate() {
    // A speedRotation of 3 and a 0.02 s step give 0.02 x 3 x 20 = 1.2 degrees.
    const float turn = eng::Time::fixedDeltaTime * speedRotation * kDegreesPerSpeed;
    GetObject()->Rotate(isRotationClockWise ? -turn : turn);
}
