#pragma once
// The drawing subsystem: visibility every frame, and drawing when a renderer is attached.
//
//   Visibility phase: which renderers the main camera sees (messages to their behaviours);
//                     always, headless too, since game logic depends on it.
//   Draw phase:       when a target is attached (the window's renderer): the camera's
//                     background, the world's renderers in order (sortingOrder, then farther z
//                     first, then creation order), then the interface canvases by their order.
//                     With no target nothing is drawn at all. What physics steps move (bodies,
//                     the camera) is drawn between its last two physics states, as far as
//                     the frame's time has run past the latest step; a move made outside a
//                     step draws where it lands.
//
// Everything is drawn in the logical screen (ProjectSettings::Screen: the reference resolution
// fitted to the display's shape); the window scales it to fill itself. Screenshots draw the current
// state into a software surface of that size, so they work with no display at all.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Subsystem.h"
#include "engine/render/Visibility.h"
#include "engine/render/WorldDrawList.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class AssetStore;
class Component;
class Texture;

class RenderSystem : public Subsystem {
public:
    /// Pixels decoded ahead for a scene being loaded, at most: the scene shown still holds
    /// its own pictures' copies until the new one is first drawn, so this adds to the run's
    /// peak (three 1024 x 512 backdrops fit).
    static constexpr size_t kDecodeAheadBytes = size_t{6} << 20;

    explicit RenderSystem(AssetStore& assets);
    ~RenderSystem() override;

    void Run(Phase phase, float dt) override;
    /// A new scene: its first frame frees the large textures (backdrops) it does not draw.
    void OnSceneChanged(Scene* scene) override;

    /// Draws every frame to renderer (textures are made for it on first use); nullptr turns
    /// drawing off. The renderer must outlive the attachment.
    void SetTarget(SDL_Renderer* renderer);
    SDL_Renderer* Target() const;
    /// Frames drawn to the target so far.
    unsigned long long FramesDrawn() const { return framesDrawn_; }
    /// Textures the target holds: picture files, and rendered texts.
    size_t TargetTextures() const;
    size_t TargetTexts() const;
    /// Of those textures, the large pictures let go while their scaled copies are drawn.
    size_t TargetShedTextures() const;

    /// The current state drawn into a new software surface of the logical screen's size
    /// (32-bit ARGB; the caller frees it). nullptr with error set when SDL cannot make one.
    SDL_Surface* DrawOffscreen(std::string& error);
    /// DrawOffscreen written as a PNG file.
    bool SaveScreenshot(const std::string& path, std::string& error);

    /// Where the next frame draws the main camera's centre: between its last two physics
    /// states (the world's bodies likewise), so scrolling is even at any screen rate.
    Vec2 DrawnCameraPosition() const;

    /// Whether the main camera saw this renderer at the last visibility pass.
    bool IsVisible(const Component* renderer) const { return visibility_.IsVisible(renderer); }

private:
    struct DrawTarget;
    void Draw(DrawTarget& target);
    /// Frees the target's large textures that no world renderer of the scene draws.
    void ReleaseUnusedLarge(DrawTarget& target);
    /// Starts decoding, on workers, the pictures of a scene being loaded that have no texture
    /// yet, so its first frame does not stop to decode them.
    void DecodeUsedAhead(DrawTarget& target);
    /// A scene's first frame: decoded pixels made ahead for the scene before and still not
    /// drawn are let go; those made for this one are kept until the next.
    void SettleDecodedAhead(DrawTarget& target);

    AssetStore& assets_;
    Visibility visibility_;
    WorldDrawList list_;
    std::unique_ptr<DrawTarget> target_;
    bool sceneChanged_ = false;
    unsigned long long framesDrawn_ = 0;
    // Picture files handed out by the assets since the last frame drawn (a scene loading
    // names them all), and the pictures decoded ahead for the scene being loaded and for the
    // one shown.
    std::unordered_set<std::string> used_;
    std::vector<const Texture*> aheadLoading_, aheadShown_;
    size_t aheadBytes_ = 0;  // pixels of the pictures decoding ahead for the scene loading
};

}  // namespace eng
