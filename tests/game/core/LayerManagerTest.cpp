/*
 * Checks the table that maps layer names of the project to numbers and bit masks. Creating the
 * component fills static fields from the fixture's settings, and those values stay after the scene
 * is replaced. The mask calculation is also tested alone, at both ends of its range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "CoreTestSupport.h"
#include "game/core/LayerManager.h"

namespace {

class LayerManagerTest : public coretest::CoreTest {
protected:
    eng::ProjectSettings Settings() const override {
        eng::ProjectSettings s;
        s.layers[8] = "Player";
        s.layers[9] = "Floor";
        s.layers[10] = "Boss";
        s.layers[11] = "Trap";
        s.layers[12] = "Enemy";
        s.layers[0] = "NoCollisionPlayer";  // layer 0 must give mask 1, not "missing"
        return s;                           // no "Wall"
    }
};

TEST_F(LayerManagerTest, CreationFillsNumbersAndMasksFromTheProjectLayers) {
    Build({{{"name", "Layers"}, {"components", {{{"type", "LayerManager"}}}}}});

    EXPECT_EQ(LayerManager::iLayerPlayer, 8);
    EXPECT_EQ(LayerManager::iLayerMaskPlayer, 256);
    EXPECT_EQ(LayerManager::iLayerFloor, 9);
    EXPECT_EQ(LayerManager::iLayerMaskFloor, 512);
    // "Wall" is not among the layers, so its number is -1 and its mask 0, which selects no layer.
    EXPECT_EQ(LayerManager::iLayerWall, -1);
    EXPECT_EQ(LayerManager::iLayerMaskWall, 0);
    EXPECT_EQ(LayerManager::iLayerBoss, 10);
    EXPECT_EQ(LayerManager::iLayerMaskBoss, 1024);
    EXPECT_EQ(LayerManager::iLayerTrap, 11);
    EXPECT_EQ(LayerManager::iLayerMaskTrap, 2048);
    EXPECT_EQ(LayerManager::iLayerEnemy, 12);
    EXPECT_EQ(LayerManager::iLayerMaskEnemy, 4096);
    EXPECT_EQ(LayerManager::iLayerNoCollisionPlayer, 0);
    EXPECT_EQ(LayerManager::iLayerMaskNoCollisinPlayer, 1);

    // Process-wide: the table outlives its component's object and scene.
    rt->NewScene("Level 1");
    EXPECT_EQ(LayerManager::iLayerFloor, 9);
    EXPECT_EQ(LayerManager::iLayerMaskFloor, 512);
}

TEST_F(LayerManagerTest, MaskIsTwoToTheLayerTruncated) {
    EXPECT_EQ(LayerManager::MaskOf(-1), 0);  // 0.5 truncated
    // The loop stops at 30, as 2^30 is the largest power of two that fits a positive int32_t.
    // Layer 31 takes the sign bit, so its mask reads as the smallest negative value.
    for (int layer = 0; layer <= 30; ++layer)
        EXPECT_EQ(LayerManager::MaskOf(layer), 1 << layer) << "layer " << layer;
    EXPECT_EQ(LayerManager::MaskOf(31), std::numeric_limits<int32_t>::min());
}

}  // namespace
