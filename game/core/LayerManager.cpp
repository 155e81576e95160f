/*
 * Looks up the project's collision layers by name at creation and derives a mask from each number,
 * keeping both in static fields that read 0 until then.
 */
#include "game/core/LayerManager.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/Runtime.h"
#include "engine/data/Fields.h"

void LayerManager::Describe(eng::TypeTable<LayerManager>&) {}

int LayerManager::MaskOf(int layer) {
    // Layer 8 gives 256, which is bit 8 alone; -1 gives 0.5, which the cast below truncates to 0.
    const float mask = std::pow(2.0f, static_cast<float>(layer));
    if (mask >= 2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(mask);
}

void LayerManager::Awake() {
    const eng::ProjectSettings& settings = eng::Runtime::Get().Settings();
    const auto fill = [&](const char* name, int& number, int& mask) {
        number = settings.LayerNumber(name);
        mask = MaskOf(number);
    };
    fill("Player", iLayerPlayer, iLayerMaskPlayer);
    fill("Floor", iLayerFloor, iLayerMaskFloor);
    fill("Wall", iLayerWall, iLayerMaskWall);
    fill("Boss", iLayerBoss, iLayerMaskBoss);
    fill("Enemy", iLayerEnemy, iLayerMaskEnemy);
    fill("Trap", iLayerTrap, iLayerMaskTrap);
    fill("NoCollisionPlayer", iLayerNoCollisionPlayer, iLayerMaskNoCollisinPlayer);
}
