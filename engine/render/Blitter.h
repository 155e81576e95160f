#pragma once
// Puts pictures on an SDL renderer: a part of a texture into a screen rectangle, mirrored and
// turned about its centre, tinted.
//
// With SDL's software renderer (screenshots, headless drawing, machines without a GPU) a copy
// that is scaled and blended takes SDL's slow generic path, several times slower than a copy at
// the texture's own size. So there the picture is scaled (and mirrored) once into a texture of
// exactly the size drawn, kept while it is in use, and drawn pixel for pixel. Hardware
// renderers draw the original texture directly.
#include <cstdint>
#include <unordered_map>

#include "engine/base/Math.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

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
    /// it at that size; an empty reference elsewhere or when it cannot be made.
    TextureRef ScaledWhole(const TextureRef& picture, int w, int h);
    /// A white texel: tinted and stretched, a rectangle of colour at any angle.
    TextureRef White();
    /// A plain rectangle of colour, blended.
    void Fill(float x, float y, float w, float h, Color color);
    /// Frees scaled copies not drawn for a while; call once per drawn frame.
    void EndFrame();
    /// Frees every scaled copy made from texture, before the texture itself goes.
    void Forget(SDL_Texture* texture);

    bool Software() const { return software_; }
    size_t ScaledCount() const { return scaled_.size(); }

private:
    static void SetBlend(SDL_Texture* texture, bool opaque);
    struct Key {
        SDL_Texture* texture;
        int x, y, w, h, dw, dh;
        bool flip;
        uint32_t tint;  // RGBA, all 255 for none
        int degrees;    // whole degrees clockwise, 0 to 359
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    /// The picture's src scaled to dw x dh, mirrored, tinted and turned, made once and kept;
    /// nullptr when it cannot be made now.
    const Scaled* Prepared(const TextureRef& picture, const Key& key, int maxPixels);
    SDL_Texture* MakeUpright(const TextureRef& picture, const Key& key);
    SDL_Texture* MakeTurned(const Scaled& upright, const Key& key, int& w, int& h);

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool linear_ = false;
    uint64_t frame_ = 0;
    int madeThisFrame_ = 0;
    std::unordered_map<Key, Scaled, KeyHash> scaled_;
    TextureRef white_;
};

}  // namespace eng
