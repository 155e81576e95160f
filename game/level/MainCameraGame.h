#pragma once
// The main camera of a level: it follows the active hero every physics step, looking ahead by
// half its orthographic size, kept inside the level's limits. The horizontal limits come from
// the checkpoints; the vertical ones from two marker objects of the scene.
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/SingletonOnceScenes.h"

class MainCameraGame : public SingletonOnceScenes<MainCameraGame> {
public:
    static constexpr float kDepth = -10;      ///< in front of the level's plane
    static constexpr float kMarginLimit = 3;  ///< kept from each horizontal limit

    static void Describe(eng::TypeTable<MainCameraGame>& t);

    void Awake() override;
    /// Reads the vertical limits (logging "Can chinh lai Limit Camera" when they are in the
    /// wrong order) and the orthographic size.
    void Start() override;
    /// Jumps to the hero's position within the limits.
    void FixedUpdate() override;

    /// Left limit localLeft, right limit localRight plus the orthographic size; the camera
    /// then stands one orthographic size right of the left limit, halfway up.
    void UpdateLimitHorizontal(float localRight, float localLeft);
    /// Moves the camera to (x, y) at its depth.
    void UpdateMainCamera(eng::Vec2 local);

    float LimitLeft() const { return localLimitLeft; }
    float LimitRight() const { return localLimitRight; }
    /// The lowest height the camera shows (read at the start).
    float LimitBelow() const { return localLimitBelow; }

private:
    /// The orthographic size of the camera on this object (0 without one).
    float OrthographicSize() const;

    float localLimitRight = 0;
    float localLimitLeft = 0;
    float localLimitOn = 0;
    float localLimitBelow = 0;
    eng::Ref<eng::Object> tfLimitOn;
    eng::Ref<eng::Object> tfLimitBelow;
    float localCameraX = 0;
    float localCameraY = 0;
    float localCameraZ = kDepth;
    float widthCamera = 0;
};
