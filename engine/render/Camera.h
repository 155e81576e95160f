#pragma once
// The orthographic camera through which the world is drawn.
//
// The whole frame is drawn in one logical screen: the project's reference resolution fitted
// to the display's shape (ProjectSettings::ScreenFor; 1280x720 at 16:9, 1680x720 at 21:9,
// 1280x960 at 4:3). The orthographic size keeps the visible height on every shape, so a wider
// screen sees more of the world to each side. Screen points are logical pixels with the origin
// at the bottom left; world points are world units with y up.
#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace eng {

template <class T>
class TypeTable;

class Camera : public Component {
public:
    /// The main camera: the first camera enabled that still is; nullptr when none.
    static Camera* Main();
    /// The logical screen in pixels (ProjectSettings::Screen of the running project).
    static Vec2 ScreenSize();

    /// Half the visible height in world units.
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float size) { orthographicSize = size > 1e-4f ? size : 1e-4f; }
    Color BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(Color c) { backgroundColor = c; }

    /// Width over height of the view (that of the logical screen).
    float Aspect() const;
    /// Screen pixels per world unit.
    float PixelsPerUnit() const;
    /// The visible part of the world plane, centred on the camera's position.
    Rect ViewRect() const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeTable<Camera>& t);

private:
    float orthographicSize = 5;
    Color backgroundColor{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 1};
};

}  // namespace eng
