#pragma once
// Draws the world's renderers through the main camera onto an SDL renderer whose logical size
// is the logical screen. Each sprite (and each piece of a repeating quad) is one copy of a
// texture rectangle: placed, mirrored and turned as its object's transform says.
#include "engine/base/Math.h"
#include "engine/render/WorldDrawList.h"

namespace eng {

class Blitter;
class Camera;
class TextureCache;

/// World to SDL's screen (logical pixels, origin top left).
struct ScreenMap {
    Vec2 center;          ///< the camera's position
    float pixelsPerUnit;  ///< screen pixels per world unit
    Vec2 screen;          ///< logical screen size
    Vec2 ToSdl(Vec2 world) const {
        return {(world.x - center.x) * pixelsPerUnit + screen.x / 2,
                screen.y - ((world.y - center.y) * pixelsPerUnit + screen.y / 2)};
    }
    static ScreenMap Of(const Camera& camera);
};

/// Where a rectangle of object space lands on screen: an upright rectangle (SDL coordinates),
/// mirrored left to right or not, then turned clockwise about its centre.
struct Placement {
    float x, y, w, h;
    double degrees;
    bool flip;
    /// Exact for any position, rotation and scale; a parent that shears (non-uniform scale
    /// under rotation) is drawn as the nearest rotated rectangle.
    static Placement Of(const Affine& transform, const Rect& local, const ScreenMap& map);
};

class WorldPainter {
public:
    WorldPainter(Blitter& blitter, TextureCache& textures)
        : blitter_(blitter), textures_(textures) {}
    /// Draws items (already in draw order) that overlap view.
    void Draw(const std::vector<WorldItem>& items, const ScreenMap& map, const Rect& view);

private:
    void DrawSprite(const WorldItem& item, const ScreenMap& map);
    void DrawQuad(const WorldItem& item, const ScreenMap& map);
    Blitter& blitter_;
    TextureCache& textures_;
};

}  // namespace eng
