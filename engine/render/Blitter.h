#pragma once
// Puts pictures on an SDL renderer: a part of a texture into a screen rectangle, mirrored and
// turned about its centre, tinted.
//
// With SDL's software renderer (screenshots, headless drawing, machines without a GPU) a copy
// that is scaled and blended takes SDL's slow generic path, several times slower than a copy at
// the texture's own size. So there the picture is scaled (and mirrored) once into a texture of
// exactly the size drawn, kept while it is in use, and drawn pixel for pixel. Hardware
// renderers draw the original texture directly.
//
// Blending is most of what a software copy costs, so each copy made there knows its rows:
// rows wholly see-through are not drawn, rows wholly opaque are copied without blending, and
// only the rows between are blended. Opaque pixels are kept in the screen's own format, so
// copying them is a plain copy of memory. What lands on the screen is the same to the bit.
//
// Where the software renderer draws on a surface it can reach at one pixel per pixel (the
// window's, or a screenshot's), those copies skip SDL's blit and write the screen's pixels with
// loops of our own that land the same bits (PixelRows), blended rows by their runs (see-through
// runs skipped, opaque ones copied). The screen's background colour is only filled where the
// opaque pictures drawn first (a sky) leave it uncovered.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace eng {

/// A rectangle of texture pixels (x, y from the top left).
struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// True for a turn of (nearly) a whole number of full turns.
bool Upright(double degrees);

class Blitter {
public:
    explicit Blitter(SDL_Renderer* renderer);
    ~Blitter();
    Blitter(const Blitter&) = delete;
    Blitter& operator=(const Blitter&) = delete;

    /// Draws src of the picture into the screen rectangle (SDL coordinates: origin top left),
    /// mirrored left to right when flip is set, then turned clockwise by degrees about the
    /// rectangle's centre.
    void Draw(const TextureRef& picture, TexelRect src, float x, float y, float w, float h,
              double degrees, bool flip, Color color);
    /// On the software renderer, the whole picture scaled (and kept) at w x h, to draw parts of
    /// it at that size; an empty reference elsewhere or when it cannot be made (a shed picture
    /// finds only a copy made before).
    TextureRef ScaledWhole(const TextureRef& picture, int w, int h);
    /// A white texel: tinted and stretched, a rectangle of colour at any angle.
    TextureRef White();
    /// A plain rectangle of colour, blended.
    void Fill(float x, float y, float w, float h, Color color);
    /// The screen's colour under this frame, filled when something first needs it and not
    /// where opaque copies drawn before that cover it.
    void Clear(Color color);
    /// Frees scaled copies not drawn for a while; call once per drawn frame.
    void EndFrame();
    /// Frees every scaled copy made from a picture (its TextureRef's source, or its texture
    /// when it has none), before the picture itself goes.
    void Forget(const void* source);
    /// A new scene is drawn from this frame on: copies it has not drawn by its second frame
    /// go then, rather than linger for the old scene.
    void SceneChanged();

    bool Software() const { return software_; }
    size_t ScaledCount() const { return scaled_.size(); }
    /// Drawing copies by their rows (on by default); off, every copy is one blended or
    /// unblended copy, as a reference for what the rows must draw.
    void SetRowBands(bool on) { rowBands_ = on; }
    /// The pixel format of the surface a software renderer draws on: found for a window's,
    /// taken as 32-bit ARGB otherwise unless set here (before anything is drawn).
    void SetScreenFormat(uint32_t format) { screenFormat_ = format; }
    /// The surface a software renderer made with SDL_CreateSoftwareRenderer draws on (a
    /// window's is found), so that copies can be written to it directly.
    void SetScreen(SDL_Surface* surface);
    /// Copies written to the screen's pixels directly where they can be (on by default); off,
    /// every copy goes through SDL, as a reference for what they must land.
    void SetDirect(bool on) { direct_ = on; }

    /// Rows of a copy alike in alpha: none see-through, all opaque, or some of each.
    struct Band {
        enum Kind : uint8_t { Clear, Opaque, Mixed };
        int y0 = 0, y1 = 0;
        Kind kind = Mixed;
    };
    /// Pixels of one row alike in alpha, x0 to x1.
    struct Run {
        int x0 = 0, x1 = 0;
        Band::Kind kind = Band::Mixed;
    };

private:
    static void SetBlend(SDL_Texture* texture, bool opaque);
    struct Key {
        const void* source;  // the picture's source, or its texture
        int x, y, w, h, dw, dh;
        bool flip;
        uint32_t tint;         // RGBA, all 255 for none
        int degrees;           // whole degrees clockwise, 0 to 359
        bool forTurn = false;  // the upright copy a turned one is made from (always with alpha)
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        SDL_Surface* view = nullptr;  // the texture's own pixels, where they can be read
        std::vector<Band> bands;      // empty: drawn as one copy
        // Each row's runs (row y's from runStart[y] to runStart[y + 1]), for blending only
        // what needs it when written to the screen directly; empty when not known.
        std::vector<int> runStart;
        std::vector<Run> runs;
        // The longest run of opaque rows in the screen's format (rows opaqueY0 on), when the
        // copy itself has to keep its alpha.
        SDL_Texture* opaqueRows = nullptr;
        SDL_Surface* opaqueView = nullptr;
        int opaqueY0 = 0, opaqueY1 = 0;
    };
    /// The screen's surface where copies may be written to it now, its drawable part (the
    /// viewport, clipped) in clip and the viewport's corner in origin; nullptr otherwise.
    SDL_Surface* DirectScreen(SDL_Rect& clip, int& originX, int& originY);
    /// Writes from of the pixels to the screen rectangle to (same size) with our own rows;
    /// false when it cannot, to be drawn through SDL instead.
    bool CopyDirect(SDL_Surface* pixels, bool blend, const SDL_Rect& from, const SDL_Rect& to,
                    const Scaled* runs);
    /// One copy at the texture's own size, directly when it can be (blended by the runs of
    /// runs when given).
    void Copy(SDL_Texture* texture, SDL_Surface* view, bool blend, const SDL_Rect& from,
              const SDL_Rect& to, const Scaled* runs = nullptr);
    /// Fills the screen with the pending background colour where no opaque copy drawn since
    /// covers it.
    void Settle();
    /// Notes that an opaque copy is about to cover to, before the background is filled; false
    /// when the fill must come first.
    bool Cover(const SDL_Rect& to);
    /// A texture of the surface; on the software renderer its pixels stay readable in place
    /// through view (nullptr where they do not).
    SDL_Texture* Upload(SDL_Surface* surface, uint32_t format, SDL_Surface*& view);
    static void Release(Scaled& s);
    /// The picture's src scaled to dw x dh, mirrored, tinted and turned, made once and kept;
    /// nullptr when it cannot be made now.
    const Scaled* Prepared(const TextureRef& picture, const Key& key, int maxPixels);
    bool MakeUpright(const TextureRef& picture, const Key& key, Scaled& made);
    /// Mirrors and tints a made copy's pixels as the key asks.
    static void Tint(SDL_Surface* out, const Key& key);
    /// The key's part of source scaled over the whole of out (copied, not blended), then
    /// tinted; false when SDL cannot scale it.
    bool ScaleInto(SDL_Surface* source, const Key& key, SDL_Surface* out) const;
    /// MakeUpright on the software renderer with the copy scaled straight into its texture's
    /// own pixels, so no surface of its size is held beside it; false (nothing made) when the
    /// texture's pixels cannot be written in place or the copy is not what was foreseen.
    bool MakeUprightInPlace(const TextureRef& picture, const Key& key, Scaled& made);
    /// A streaming texture of w x h in format whose pixels stay where a lock shows them (SDL's
    /// software renderer); its pixels as a surface of layout in view. nullptr otherwise.
    SDL_Texture* InPlace(int w, int h, uint32_t format, uint32_t layout, SDL_Surface*& view);
    /// A texture in format of rows y0 to y1 of surface, converted straight into its pixels.
    SDL_Texture* ConvertedRows(SDL_Surface* surface, int y0, int y1, uint32_t format,
                               SDL_Surface*& view);
    /// A texture of the surface's rows y0 to y1 in format; nullptr when it cannot be made.
    /// With freeSurface the surface is freed (and set to nullptr) as soon as its rows are taken.
    SDL_Texture* TextureOfRows(SDL_Surface*& surface, int y0, int y1, uint32_t format,
                               SDL_Surface*& view, bool freeSurface = false);
    /// Copies from of a texture at its own size to to, by the copy's rows when it is known.
    void CopyRows(SDL_Texture* texture, SDL_Surface* view, const Scaled* copy, bool blend,
                  const SDL_Rect& from, const SDL_Rect& to);
    void Free(Scaled& s);
    SDL_Texture* MakeTurned(const Scaled& upright, const Key& key, int& w, int& h);

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool linear_ = false;
    uint64_t frame_ = 0;
    uint64_t sceneFrame_ = 0;  // the frame a new scene was first drawn
    uint64_t sweepAt_ = 0;     // when to free what that scene has not drawn; 0 for none
    int madeThisFrame_ = 0;
    bool rowBands_ = true;
    uint32_t screenFormat_ = 0;  // the software renderer's surface format
    SDL_Surface* screen_ = nullptr;
    bool direct_ = true;
    bool clearPending_ = false;
    struct Covered {
        int x0, y0, x1, y1;
    };
    std::vector<Covered> covered_;  // on the screen, by opaque copies since the clear
    uint8_t clearRgb_[3] = {0, 0, 0};
    std::unordered_map<Key, Scaled, KeyHash> scaled_;
    std::unordered_map<SDL_Texture*, const Scaled*> byTexture_;  // copies handed out whole
    TextureRef white_;
};

}  // namespace eng
