#pragma once
// Project-wide settings: layers, which layers collide, tags, the physics step and gravity,
// the interface's reference resolution. Read from assets/project.json.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

struct ProjectSettings {
    static constexpr int kLayers = 32;

    /// Layer names by number; empty where no layer is defined.
    std::array<std::string, kLayers> layers{};
    /// Bit j of collides[i]: layers i and j meet. Symmetric.
    std::array<uint32_t, kLayers> collides{};
    std::vector<std::string> tags{"Untagged"};
    float fixedStep = 0.02f;
    Vec2 gravity{0, -9.81f};
    Vec2 referenceResolution{1280, 720};
    /// The logical screen the camera and the interface draw into, in pixels: the reference
    /// resolution fitted to the display's shape (ScreenFor). Zero until a display sets it,
    /// which means the reference resolution itself.
    Vec2 screenSize{0, 0};
    float pixelsPerUnit = 64;
    /// The longest game time one frame may simulate, so a stall does not snowball.
    float maxFrameStep = 0.25f;
    /// The most physics steps one frame runs; time beyond them is dropped. The settings file
    /// refuses a fixedStep that a frame of maxFrameStep would need more steps for.
    static constexpr int kMaxStepsPerFrame = 1000;

    /// The shapes the screen follows; beyond them the picture is letterboxed.
    static constexpr float kNarrowestAspect = 4.0f / 3.0f, kWidestAspect = 21.0f / 9.0f;

    ProjectSettings();
    /// screenSize, or the reference resolution while none is set.
    Vec2 Screen() const;
    /// The logical screen for a display of that width over height: the reference height
    /// with the width widened to the display's shape when it is wider than the reference
    /// (16:9 to 21:9), the reference width with the height grown when it is narrower (down
    /// to 4:3). So the reference rectangle always fits whole and nothing anchored in it is
    /// cut off. Shapes outside 4:3 to 21:9 are taken as the nearest of the two.
    Vec2 ScreenFor(float aspect) const;
    /// -1 when no layer has that name.
    int LayerNumber(std::string_view name) const;
    bool HasTag(std::string_view tag) const;
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
};

}  // namespace eng
