/*
 * Converts between world units and logical pixels using the object's position, the orthographic
 * size and the logical screen. The point conversions and ViewRect take the same centre and height,
 * so they agree on what is visible. OnEnable and OnDisable keep the shared list that Main
 * searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/data/Fields.h"

namespace eng {
namespace {
// Enabled cameras in the order they were enabled; the first is the main one.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras())
        if (c->ActiveAndEnabled()) return c;
    return nullptr;
}

Vec2 Camera::ScreenSize() {
    if (Runtime* rt = Runtime::Current()) return rt->Settings().Screen();
    return ProjectSettings{}.Screen();
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

float Camera::Aspect() const {
    Vec2 s = ScreenSize();
    // A screen without height counts as square, which avoids a division by zero here.
    return s.y > 0 ? s.x / s.y : 1;
}

float Camera::PixelsPerUnit() const {
    // The view is twice orthographicSize high, so 720 pixels at size 5 give 720 / 10 = 72 pixels
    // per unit.
    return ScreenSize().y / (2 * orthographicSize);
}

Rect Camera::ViewRect() const {
    Vec2 c = GetObject()->Position().xy();
    float h = 2 * orthographicSize, w = h * Aspect();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    Vec2 c = GetObject()->Position().xy();
    return (world - c) * PixelsPerUnit() + ScreenSize() / 2;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Vec2 c = GetObject()->Position().xy();
    return (screen - ScreenSize() / 2) / PixelsPerUnit() + c;
}

void Camera::Describe(TypeTable<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace eng
