#pragma once
// The process-wide table of collision layer numbers and masks that contact tests and ray casts
// read. Filled by the creation step of a LayerManager in the first scene; the values outlive
// the component.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

class LayerManager : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<LayerManager>& t);

    /// Looks every layer up in the project settings, storing each number and then its mask.
    void Awake() override;

    /// 2 to the power layer in single precision, truncated to a signed 32-bit integer: the
    /// layer's single bit for 0 to 30 and 0 for a missing layer (-1). 2^31 does not fit; it
    /// gives bit 31 (INT32_MIN) rather than an undefined conversion.
    static int MaskOf(int layer);

    inline static int iLayerPlayer = 0;
    inline static int iLayerMaskPlayer = 0;
    inline static int iLayerFloor = 0;
    inline static int iLayerMaskFloor = 0;
    inline static int iLayerWall = 0;
    inline static int iLayerMaskWall = 0;
    inline static int iLayerBoss = 0;
    inline static int iLayerMaskBoss = 0;
    inline static int iLayerTrap = 0;
    inline static int iLayerMaskTrap = 0;
    inline static int iLayerEnemy = 0;
    inline static int iLayerMaskEnemy = 0;
    inline static int iLayerNoCollisionPlayer = 0;
    inline static int iLayerMaskNoCollisinPlayer = 0;
};
