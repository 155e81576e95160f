#include "engine/render/Blitter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/PixelRows.h"

namespace eng {
namespace {
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255));
}

// New scaled copies per frame; past this a frame draws scaled directly rather than stall on
// something that resizes every frame.
constexpr int kNewPerFrame = 48;
// Frames a scaled copy is kept without being drawn.
constexpr uint64_t kKeepFrames = 180;
// Parts of pictures change size as they move (a backdrop's pieces as it scrolls): only small
// ones are kept as copies. Whole pictures are kept up to the larger size.
constexpr int kMaxPartPixels = 512 * 512;
constexpr int kMaxWholePixels = 4096 * 2048;
constexpr uint32_t kNoTint = 0xffffffffu;
// Opaque copies the background's fill is kept back for; past them it is filled.
constexpr size_t kMostCovered = 16;
// Runs of rows shorter than this are blended with their neighbours rather than drawn apart:
// each copy has a cost of its own.
constexpr int kShortestBand = 8;

const void* SourceOf(const TextureRef& p) {
    return p.source ? p.source : p.texture;
}

// The picture's pixels where its texture holds them in the same layout (for copies straight
// to the screen); nullptr otherwise.
SDL_Surface* PixelsOf(const TextureRef& p) {
    Uint32 format = 0;
    if (!p.pixels || SDL_QueryTexture(p.texture, &format, nullptr, nullptr, nullptr) != 0 ||
        format != p.pixels->format->format)
        return nullptr;
    return p.pixels;
}

// The surface's rows by alpha, short runs folded into blended ones; empty when the whole
// surface would be one blended band anyway. The surface is 32-bit with an alpha mask.
// Runs of pixels shorter than this are blended with their neighbours rather than apart.
constexpr int kShortestRun = 16;

// Each row's runs by alpha, short ones folded into blended ones.
void RowRuns(SDL_Surface* s, std::vector<int>& start, std::vector<Blitter::Run>& runs) {
    const Uint32 mask = s->format->Amask;
    std::vector<Blitter::Run> raw;
    start.clear();
    runs.clear();
    for (int y = 0; y < s->h; ++y) {
        start.push_back(int(runs.size()));
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        raw.clear();
        for (int x = 0; x < s->w; ++x) {
            const Uint32 a = row[x] & mask;
            const auto kind = a == mask ? Blitter::Band::Opaque
                              : a == 0  ? Blitter::Band::Clear
                                        : Blitter::Band::Mixed;
            if (!raw.empty() && raw.back().kind == kind)
                raw.back().x1 = x + 1;
            else
                raw.push_back({x, x + 1, kind});
        }
        const size_t rowFirst = runs.size();
        for (Blitter::Run r : raw) {
            if (r.x1 - r.x0 < kShortestRun) r.kind = Blitter::Band::Mixed;
            if (runs.size() > rowFirst && runs.back().kind == r.kind)
                runs.back().x1 = r.x1;
            else
                runs.push_back(r);
        }
    }
    start.push_back(int(runs.size()));
}

std::vector<Blitter::Band> RowBands(SDL_Surface* s) {
    std::vector<Blitter::Band> runs;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        bool any = false, all = true;
        for (int x = 0; x < s->w; ++x) {
            Uint32 a = row[x] & mask;
            any |= a != 0;
            all &= a == mask;
        }
        auto kind = all ? Blitter::Band::Opaque : any ? Blitter::Band::Mixed : Blitter::Band::Clear;
        if (!runs.empty() && runs.back().kind == kind)
            runs.back().y1 = y + 1;
        else
            runs.push_back({y, y + 1, kind});
    }
    std::vector<Blitter::Band> bands;
    for (Blitter::Band b : runs) {
        if (b.y1 - b.y0 < kShortestBand) b.kind = Blitter::Band::Mixed;
        if (!bands.empty() && bands.back().kind == b.kind)
            bands.back().y1 = b.y1;
        else
            bands.push_back(b);
    }
    if (bands.size() == 1 && bands[0].kind == Blitter::Band::Mixed) bands.clear();
    return bands;
}
}  // namespace

bool Upright(double degrees) {
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360;
    return turn < 1e-3 || turn > 360 - 1e-3;
}

size_t Blitter::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.source);
    for (int v :
         {k.x, k.y, k.w, k.h, k.dw, k.dh, int(k.flip), int(k.tint), k.degrees, int(k.forTurn)})
        h = h * 1000003u ^ size_t(v);
    return h;
}

Blitter::Blitter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    const char* quality = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    linear_ = quality && (std::strcmp(quality, "linear") == 0 || std::strcmp(quality, "1") == 0 ||
                          std::strcmp(quality, "best") == 0 || std::strcmp(quality, "2") == 0);
    // A window's software renderer draws on the window's surface; one made for a surface of
    // our own (screenshots) draws on 32-bit ARGB.
    screenFormat_ = SDL_PIXELFORMAT_ARGB8888;
    if (software_)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer))
            if (SDL_Surface* surface = SDL_GetWindowSurface(window))
                screenFormat_ = surface->format->format;
}

Blitter::~Blitter() {
    for (auto& [key, s] : scaled_) Free(s);
    if (white_.texture) SDL_DestroyTexture(white_.texture);
    if (white_.pixels) SDL_FreeSurface(white_.pixels);
}

TextureRef Blitter::White() {
    if (white_) return white_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_.texture = SDL_CreateTextureFromSurface(renderer_, s);
    if (!white_.texture) {
        SDL_FreeSurface(s);
        return {};
    }
    SDL_SetTextureBlendMode(white_.texture, SDL_BLENDMODE_BLEND);
    white_.pixels = s;
    white_.width = white_.height = 1;
    return white_;
}

void Blitter::Release(Scaled& s) {
    if (s.view) SDL_FreeSurface(s.view);
    if (s.opaqueView) SDL_FreeSurface(s.opaqueView);
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.opaqueRows) SDL_DestroyTexture(s.opaqueRows);
    s.view = s.opaqueView = nullptr;
    s.texture = s.opaqueRows = nullptr;
}

void Blitter::Free(Scaled& s) {
    byTexture_.erase(s.texture);
    Release(s);
}

void Blitter::SetScreen(SDL_Surface* surface) {
    screen_ = surface;
    if (surface) screenFormat_ = surface->format->format;
}

SDL_Surface* Blitter::DirectScreen(SDL_Rect& clip, int& originX, int& originY) {
    if (!software_ || !direct_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Surface* s = screen_;
    if (!s)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) s = SDL_GetWindowSurface(window);
    if (!s || SDL_MUSTLOCK(s) || !s->pixels) return nullptr;
    const PixelLayout layout = LayoutOf(s->format->format);
    if (layout != PixelLayout::Argb && layout != PixelLayout::Xrgb) return nullptr;
    // Only at one screen pixel per drawn pixel (a logical size the window's own).
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (sx != 1.0f || sy != 1.0f) return nullptr;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer_, &view);
    SDL_Rect bounds{0, 0, s->w, s->h};
    if (!SDL_IntersectRect(&view, &bounds, &clip)) clip = {0, 0, 0, 0};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(renderer_, &c);
        c.x += view.x;
        c.y += view.y;
        SDL_Rect both;
        if (!SDL_IntersectRect(&clip, &c, &both)) both = {0, 0, 0, 0};
        clip = both;
    }
    originX = view.x;
    originY = view.y;
    return s;
}

bool Blitter::CopyDirect(SDL_Surface* pixels, bool blend, const SDL_Rect& from, const SDL_Rect& to,
                         const Scaled* runs) {
    // SDL cuts a part reaching past the picture to the picture and stretches that over the
    // whole rectangle: such a copy is left to it.
    if (!pixels || from.x < 0 || from.y < 0 || from.x + from.w > pixels->w ||
        from.y + from.h > pixels->h)
        return false;
    SDL_Rect clip;
    int ox = 0, oy = 0;
    SDL_Surface* screen = DirectScreen(clip, ox, oy);
    if (!screen) return false;
    const PixelLayout in = LayoutOf(pixels->format->format), out = LayoutOf(screen->format->format);
    RowFunction row = blend ? BlendRow(in, out) : CopyRow(in, out);
    if (!row) return false;
    // What SDL still holds queued lands first.
    SDL_RenderFlush(renderer_);
    // Cut to the picture and to the screen, each cut moving the other side alike.
    SDL_Rect src = from, dst{to.x + ox, to.y + oy, from.w, from.h};
    auto clipAxis = [](int& s0, int& d0, int& len, int sLo, int sHi, int dLo, int dHi) {
        int skip = std::max({0, sLo - s0, dLo - d0});
        s0 += skip;
        d0 += skip;
        len -= skip;
        len = std::min({len, sHi - s0, dHi - d0});
    };
    int w = src.w, h = src.h;
    clipAxis(src.x, dst.x, w, 0, pixels->w, clip.x, clip.x + clip.w);
    clipAxis(src.y, dst.y, h, 0, pixels->h, clip.y, clip.y + clip.h);
    if (w <= 0 || h <= 0) return true;
    const auto* in0 = static_cast<const Uint8*>(pixels->pixels) + src.y * pixels->pitch + src.x * 4;
    auto* out0 = static_cast<Uint8*>(screen->pixels) + dst.y * screen->pitch + dst.x * 4;
    if (!blend || !runs || runs->runStart.size() != size_t(pixels->h) + 1) {
        for (int y = 0; y < h; ++y)
            row(reinterpret_cast<const uint32_t*>(in0 + y * pixels->pitch),
                reinterpret_cast<uint32_t*>(out0 + y * screen->pitch), w);
        return true;
    }
    // By the row's runs: see-through ones left alone, opaque ones copied, the rest blended.
    RowFunction opaque = BlendOpaqueRow(in, out);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(in0 + y * pixels->pitch);
        auto* out = reinterpret_cast<uint32_t*>(out0 + y * screen->pitch);
        const int first = runs->runStart[size_t(src.y + y)],
                  last = runs->runStart[size_t(src.y + y) + 1];
        for (int k = first; k < last; ++k) {
            const Run& r = runs->runs[size_t(k)];
            const int x0 = std::max(r.x0, src.x), x1 = std::min(r.x1, src.x + w);
            if (x0 >= x1 || r.kind == Band::Clear) continue;
            (r.kind == Band::Opaque ? opaque : row)(in + (x0 - src.x), out + (x0 - src.x), x1 - x0);
        }
    }
    return true;
}

void Blitter::Clear(Color color) {
    Settle();  // an earlier one not yet drawn
    clearPending_ = true;
    clearRgb_[0] = Uint8(Clamp01(color.r) * 255 + 0.5f);
    clearRgb_[1] = Uint8(Clamp01(color.g) * 255 + 0.5f);
    clearRgb_[2] = Uint8(Clamp01(color.b) * 255 + 0.5f);
}

bool Blitter::Cover(const SDL_Rect& to) {
    SDL_Rect clip, at;
    int ox = 0, oy = 0;
    if (covered_.size() >= kMostCovered || !DirectScreen(clip, ox, oy)) return false;
    SDL_Rect shifted{to.x + ox, to.y + oy, to.w, to.h};
    if (SDL_IntersectRect(&shifted, &clip, &at))
        covered_.push_back({at.x, at.y, at.x + at.w, at.y + at.h});
    return true;
}

void Blitter::Settle() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_Rect clip;
    int ox = 0, oy = 0;
    if (SDL_Surface* screen = DirectScreen(clip, ox, oy)) {
        SDL_RenderFlush(renderer_);
        const Uint32 colour =
            SDL_MapRGBA(screen->format, clearRgb_[0], clearRgb_[1], clearRgb_[2], 255);
        // Row by row, what the opaque copies drawn so far left uncovered.
        std::vector<std::pair<int, int>> spans;
        auto* top = static_cast<Uint8*>(screen->pixels);
        for (int y = clip.y; y < clip.y + clip.h; ++y) {
            spans.clear();
            for (const Covered& c : covered_)
                if (y >= c.y0 && y < c.y1) spans.emplace_back(c.x0, c.x1);
            std::sort(spans.begin(), spans.end());
            auto* row = reinterpret_cast<Uint32*>(top + y * screen->pitch);
            int x = clip.x;
            for (auto [x0, x1] : spans) {
                if (x0 > x) std::fill(row + x, row + x0, colour);
                x = std::max(x, x1);
            }
            if (x < clip.x + clip.w) std::fill(row + x, row + clip.x + clip.w, colour);
        }
        covered_.clear();
        return;
    }
    covered_.clear();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearRgb_[0], clearRgb_[1], clearRgb_[2], 255);
    SDL_RenderFillRect(renderer_, nullptr);
}

SDL_Texture* Blitter::Upload(SDL_Surface* surface, uint32_t format, SDL_Surface*& view) {
    view = nullptr;
    if (software_) {
        // The software renderer's streaming texture is a surface whose pixels a lock shows
        // in place: a view of them costs no second copy.
        SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                           surface->w, surface->h);
        void* at = nullptr;
        int pitch = 0;
        Uint32 made = 0;
        if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) == 0 &&
            SDL_QueryTexture(t, &made, nullptr, nullptr, nullptr) == 0 && made == format &&
            SDL_LockTexture(t, nullptr, &at, &pitch) == 0) {
            SDL_UnlockTexture(t);
            const size_t rowBytes = static_cast<size_t>(surface->w) * 4;
            bool same = true;
            for (int y = 0; y < surface->h && same; ++y)
                same = std::memcmp(static_cast<const Uint8*>(at) + y * pitch,
                                   static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                                   rowBytes) == 0;
            if (same)
                view = SDL_CreateRGBSurfaceWithFormatFrom(at, surface->w, surface->h, 32, pitch,
                                                          format);
            return t;
        }
        if (t) SDL_DestroyTexture(t);
    }
    return SDL_CreateTextureFromSurface(renderer_, surface);
}

void Blitter::SceneChanged() {
    sceneFrame_ = frame_;
    sweepAt_ = frame_ + 2;
}

void Blitter::EndFrame() {
    Settle();
    ++frame_;
    madeThisFrame_ = 0;
    const bool sceneSweep = sweepAt_ != 0 && frame_ >= sweepAt_;
    if (!sceneSweep && frame_ % 60 != 0) return;
    if (sceneSweep) sweepAt_ = 0;
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames ||
            (sceneSweep && it->second.lastUsed < sceneFrame_)) {
            Free(it->second);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

void Blitter::Forget(const void* source) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->first.source == source) {
            Free(it->second);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

TextureRef Blitter::ScaledWhole(const TextureRef& picture, int w, int h) {
    if (!software_ || !(picture || picture.Shed()) || w <= 0 || h <= 0) return {};
    if (w == picture.width && h == picture.height) return picture;
    Key key{SourceOf(picture), 0, 0, picture.width, picture.height, w, h, false, kNoTint, 0};
    const Scaled* s = Prepared(picture, key, kMaxWholePixels);
    if (!s) return {};
    byTexture_[s->texture] = s;
    return {s->texture, nullptr, s->w, s->h, picture.opaque};
}

SDL_Texture* Blitter::TextureOfRows(SDL_Surface*& surface, int y0, int y1, uint32_t format,
                                    SDL_Surface*& view, bool freeSurface) {
    view = nullptr;
    SDL_Surface* rows = SDL_CreateRGBSurfaceWithFormat(0, surface->w, y1 - y0, 32, format);
    SDL_Rect from{0, y0, surface->w, y1 - y0};
    bool ok = rows && SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE) == 0 &&
              SDL_BlitSurface(surface, &from, rows, nullptr) == 0;
    // A copy as large as the screen is held twice at most, not three times, while it is made.
    if (freeSurface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    SDL_Texture* t = ok ? Upload(rows, format, view) : nullptr;
    if (rows) SDL_FreeSurface(rows);
    return t;
}

SDL_Texture* Blitter::InPlace(int w, int h, uint32_t format, uint32_t layout, SDL_Surface*& view) {
    view = nullptr;
    if (!software_) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    Uint32 made = 0;
    void* at = nullptr;
    void* again = nullptr;
    int pitch = 0, pitchAgain = 0;
    // The lock shows the same pixels each time: the texture's own, not a scratch copy.
    if (t && SDL_QueryTexture(t, &made, nullptr, nullptr, nullptr) == 0 && made == format &&
        SDL_LockTexture(t, nullptr, &at, &pitch) == 0) {
        SDL_UnlockTexture(t);
        if (SDL_LockTexture(t, nullptr, &again, &pitchAgain) == 0) {
            SDL_UnlockTexture(t);
            if (again == at && pitchAgain == pitch)
                view = SDL_CreateRGBSurfaceWithFormatFrom(at, w, h, 32, pitch, layout);
        }
    }
    if (!view && t) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    return t;
}

SDL_Texture* Blitter::ConvertedRows(SDL_Surface* surface, int y0, int y1, uint32_t format,
                                    SDL_Surface*& view) {
    SDL_Texture* t = InPlace(surface->w, y1 - y0, format, format, view);
    if (!t) return nullptr;
    if (SDL_ConvertPixels(surface->w, y1 - y0, surface->format->format,
                          static_cast<const Uint8*>(surface->pixels) + y0 * surface->pitch,
                          surface->pitch, format, view->pixels, view->pitch) != 0) {
        SDL_FreeSurface(view);
        view = nullptr;
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

bool Blitter::ScaleInto(SDL_Surface* source, const Key& key, SDL_Surface* out) const {
    SDL_Rect from{key.x, key.y, key.w, key.h};
    bool ok;
    if (linear_) {
        ok = SDL_SoftStretchLinear(source, &from, out, nullptr) == 0;
    } else {
        SDL_BlendMode mode;
        SDL_GetSurfaceBlendMode(source, &mode);
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        ok = SDL_BlitScaled(source, &from, out, nullptr) == 0;
        SDL_SetSurfaceBlendMode(source, mode);
    }
    if (ok) Tint(out, key);
    return ok;
}

bool Blitter::MakeUprightInPlace(const TextureRef& picture, const Key& key, Scaled& made) {
    SDL_Surface* source = picture.pixels;
    const Uint32 layout = source->format->format;
    const bool bands = rowBands_ && !key.forTurn && source->format->Amask;
    // An opaque picture scaled and tinted at full alpha is opaque: it is scaled straight into
    // a texture in the screen's format, and its rows turned to that format where they lie.
    const bool opaque = bands && picture.opaque && (key.tint & 0xff) == 0xff &&
                        key.dh >= kShortestBand && layout != screenFormat_;
    SDL_Surface* out = nullptr;
    SDL_Texture* t = InPlace(key.dw, key.dh, opaque ? screenFormat_ : layout, layout, out);
    if (!t) return false;
    bool ok = ScaleInto(source, key, out);
    std::vector<Band> rows;
    if (ok && bands) rows = RowBands(out);
    const bool allOpaque = rows.size() == 1 && rows[0].kind == Band::Opaque;
    // Not foreseen (an opaque copy wants the screen's format; one foreseen opaque is not):
    // the buffered way makes it.
    if (!ok || (opaque && !allOpaque) || (!opaque && allOpaque && layout != screenFormat_)) {
        SDL_FreeSurface(out);
        SDL_DestroyTexture(t);
        return false;
    }
    made.w = key.dw;
    made.h = key.dh;
    if (bands) {
        made.bands = std::move(rows);
        RowRuns(out, made.runStart, made.runs);
    }
    if (opaque) {
        // Row by row through one row's buffer: the same conversion as a blit of the whole.
        std::vector<Uint32> row(static_cast<size_t>(key.dw));
        const int rowBytes = key.dw * 4;
        for (int y = 0; y < key.dh && ok; ++y) {
            Uint8* at = static_cast<Uint8*>(out->pixels) + y * out->pitch;
            ok = SDL_ConvertPixels(key.dw, 1, layout, at, out->pitch, screenFormat_, row.data(),
                                   rowBytes) == 0;
            if (ok) std::memcpy(at, row.data(), static_cast<size_t>(rowBytes));
        }
        made.view = ok ? SDL_CreateRGBSurfaceWithFormatFrom(out->pixels, key.dw, key.dh, 32,
                                                            out->pitch, screenFormat_)
                       : nullptr;
        SDL_FreeSurface(out);
        if (!made.view) {
            SDL_DestroyTexture(t);
            made.bands.clear();
            made.runStart.clear();
            made.runs.clear();
            return false;
        }
        made.texture = t;
        return true;
    }
    made.texture = t;
    made.view = out;
    // The longest opaque run in the screen's format too, when that is not the copy's.
    const Band* longest = nullptr;
    for (const Band& b : made.bands)
        if (b.kind == Band::Opaque && (!longest || b.y1 - b.y0 > longest->y1 - longest->y0))
            longest = &b;
    if (longest && layout != screenFormat_) {
        made.opaqueRows =
            ConvertedRows(out, longest->y0, longest->y1, screenFormat_, made.opaqueView);
        if (!made.opaqueRows)
            made.opaqueRows =
                TextureOfRows(out, longest->y0, longest->y1, screenFormat_, made.opaqueView);
        made.opaqueY0 = longest->y0;
        made.opaqueY1 = longest->y1;
    }
    return true;
}

void Blitter::Tint(SDL_Surface* out, const Key& key) {
    if (!key.flip && key.tint == kNoTint) return;
    // Channel by channel, whatever the 32-bit layout: scale each byte by its tint.
    Uint8 r, g, b, a;
    Uint8 t[4] = {Uint8(key.tint >> 24), Uint8(key.tint >> 16), Uint8(key.tint >> 8),
                  Uint8(key.tint)};
    const SDL_PixelFormat* f = out->format;
    for (int row = 0; row < key.dh; ++row) {
        auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + row * out->pitch);
        if (key.flip) std::reverse(p, p + key.dw);
        if (key.tint == kNoTint) continue;
        for (int i = 0; i < key.dw; ++i) {
            SDL_GetRGBA(p[i], f, &r, &g, &b, &a);
            p[i] = SDL_MapRGBA(f, Uint8(r * t[0] / 255), Uint8(g * t[1] / 255),
                               Uint8(b * t[2] / 255), Uint8(a * t[3] / 255));
        }
    }
}

bool Blitter::MakeUpright(const TextureRef& picture, const Key& key, Scaled& made) {
    if (MakeUprightInPlace(picture, key, made)) return true;
    SDL_Surface* source = picture.pixels;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, key.dw, key.dh, 32, source->format->format);
    if (!out) return false;
    bool ok = ScaleInto(source, key, out);
    made.w = key.dw;
    made.h = key.dh;
    if (ok && rowBands_ && !key.forTurn && out->format->Amask) {
        made.bands = RowBands(out);
        RowRuns(out, made.runStart, made.runs);
    }
    const bool allOpaque = made.bands.size() == 1 && made.bands[0].kind == Band::Opaque;
    if (ok && allOpaque) {
        // Nothing to blend: the whole copy in the screen's format.
        made.texture = TextureOfRows(out, 0, key.dh, screenFormat_, made.view, true);
    } else if (ok) {
        made.texture = Upload(out, out->format->format, made.view);
        // The longest opaque run in the screen's format too, when that is not the copy's.
        const Band* longest = nullptr;
        for (const Band& b : made.bands)
            if (b.kind == Band::Opaque && (!longest || b.y1 - b.y0 > longest->y1 - longest->y0))
                longest = &b;
        Uint32 format = 0;
        if (made.texture) SDL_QueryTexture(made.texture, &format, nullptr, nullptr, nullptr);
        if (longest && made.texture && format != screenFormat_) {
            made.opaqueRows =
                TextureOfRows(out, longest->y0, longest->y1, screenFormat_, made.opaqueView);
            made.opaqueY0 = longest->y0;
            made.opaqueY1 = longest->y1;
        }
    }
    if (out) SDL_FreeSurface(out);
    return made.texture != nullptr;
}

SDL_Texture* Blitter::MakeTurned(const Scaled& upright, const Key& key, int& w, int& h) {
    double rad = key.degrees * kDegToRad;
    double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    w = static_cast<int>(std::ceil(upright.w * c + upright.h * s));
    h = static_cast<int>(std::ceil(upright.w * s + upright.h * c));
    SDL_Texture* out =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!out) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, out);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Copied as it is, corners see-through, to be blended when drawn.
    SDL_SetTextureBlendMode(upright.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(upright.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(upright.texture, 255);
    SDL_FRect to{(w - upright.w) / 2.0f, (h - upright.h) / 2.0f, float(upright.w),
                 float(upright.h)};
    SDL_RenderCopyExF(renderer_, upright.texture, nullptr, &to, key.degrees, nullptr,
                      SDL_FLIP_NONE);
    SDL_SetTextureBlendMode(upright.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    return out;
}

const Blitter::Scaled* Blitter::Prepared(const TextureRef& picture, const Key& key, int maxPixels) {
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (!picture.pixels || madeThisFrame_ >= kNewPerFrame || key.dw * key.dh > maxPixels)
        return nullptr;
    Scaled made;
    if (key.degrees == 0) {
        ++madeThisFrame_;
        if (!MakeUpright(picture, key, made)) {
            Release(made);
            return nullptr;
        }
    } else {
        Key flat = key;
        flat.degrees = 0;
        flat.forTurn = true;
        const Scaled* upright = Prepared(picture, flat, maxPixels);
        if (!upright || madeThisFrame_ >= kNewPerFrame) return nullptr;
        ++madeThisFrame_;
        made.texture = MakeTurned(*upright, key, made.w, made.h);
    }
    if (!made.texture) return nullptr;
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    if (made.opaqueRows) SDL_SetTextureBlendMode(made.opaqueRows, SDL_BLENDMODE_NONE);
    made.lastUsed = frame_;
    return &scaled_.emplace(key, made).first->second;
}

// An opaque picture at full alpha is copied without blending (the software renderer's
// blending per pixel is most of a backdrop's cost); anything else blends.
void Blitter::SetBlend(SDL_Texture* texture, bool opaque) {
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Blitter::Copy(SDL_Texture* texture, SDL_Surface* view, bool blend, const SDL_Rect& from,
                   const SDL_Rect& to, const Scaled* runs) {
    if (CopyDirect(view, blend, from, to, runs)) return;
    Settle();
    SetBlend(texture, !blend);
    SDL_RenderCopy(renderer_, texture, &from, &to);
}

void Blitter::CopyRows(SDL_Texture* texture, SDL_Surface* view, const Scaled* copy, bool blend,
                       const SDL_Rect& from, const SDL_Rect& to) {
    if (clearPending_) {
        // The background need not be filled when this copy covers the screen, opaque.
        bool opaque = !blend;
        if (copy && !copy->bands.empty()) {
            opaque = true;
            for (const Band& b : copy->bands)
                if (b.y1 > from.y && b.y0 < from.y + from.h && b.kind != Band::Opaque)
                    opaque = false;
        }
        // Drawn now, it is left out of the background's fill; anything else needs the fill
        // under it first.
        if (!opaque || !Cover(to)) Settle();
    }
    if (!copy || copy->bands.empty()) {
        Copy(texture, view, blend, from, to, copy);
        return;
    }
    // Rows map one to one: each band's share of from lands as far down to.
    for (const Band& b : copy->bands) {
        int y0 = std::max(b.y0, from.y), y1 = std::min(b.y1, from.y + from.h);
        if (y0 >= y1 || b.kind == Band::Clear) continue;
        SDL_Rect part{from.x, y0, from.w, y1 - y0};
        SDL_Rect at{to.x, to.y + (y0 - from.y), to.w, y1 - y0};
        if (b.kind == Band::Opaque && copy->opaqueRows && y0 >= copy->opaqueY0 &&
            y1 <= copy->opaqueY1) {
            part.y -= copy->opaqueY0;
            Copy(copy->opaqueRows, copy->opaqueView, false, part, at);
            continue;
        }
        Copy(texture, view, b.kind != Band::Opaque, part, at, copy);
    }
}

void Blitter::Draw(const TextureRef& picture, TexelRect src, float x, float y, float w, float h,
                   double degrees, bool flip, Color color) {
    if (!picture || src.w <= 0 || src.h <= 0 || w <= 0 || h <= 0) return;
    Uint8 r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), a = Channel(color.a);
    if (a == 0) return;
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360;
    bool upright = Upright(turn);
    if (software_) {
        // Whole pixels and whole degrees: the copy then runs at the texture's own size, with
        // the tint and the turn made once.
        uint32_t tint = uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a;
        int dw = static_cast<int>(std::lround(w)), dh = static_cast<int>(std::lround(h));
        int degreesWhole = upright ? 0 : static_cast<int>(std::lround(turn)) % 360;
        if (dw <= 0 || dh <= 0) return;
        float cx = x + w / 2, cy = y + h / 2;
        if (degreesWhole == 0 && dw == src.w && dh == src.h && !flip && tint == kNoTint) {
            SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(picture.texture, 255);
            SDL_Rect from{src.x, src.y, src.w, src.h};
            SDL_Rect to{static_cast<int>(std::lround(cx - dw / 2.0f)),
                        static_cast<int>(std::lround(cy - dh / 2.0f)), dw, dh};
            // A copy of ours handed out whole (a backdrop's scaled picture) draws by its rows.
            auto it = byTexture_.find(picture.texture);
            const Scaled* copy = it == byTexture_.end() ? nullptr : it->second;
            CopyRows(picture.texture, copy ? copy->view : PixelsOf(picture), copy, !picture.opaque,
                     from, to);
            return;
        }
        Key key{SourceOf(picture), src.x, src.y, src.w, src.h, dw, dh, flip, tint, degreesWhole};
        if (const Scaled* s = Prepared(picture, key, kMaxPartPixels)) {
            SDL_Rect from{0, 0, s->w, s->h};
            SDL_Rect to{static_cast<int>(std::lround(cx - s->w / 2.0f)),
                        static_cast<int>(std::lround(cy - s->h / 2.0f)), s->w, s->h};
            CopyRows(s->texture, s->view, s, !(picture.opaque && a == 255 && degreesWhole == 0),
                     from, to);
            return;
        }
    }
    Settle();
    SetBlend(picture.texture, picture.opaque && a == 255 && upright);
    SDL_SetTextureColorMod(picture.texture, r, g, b);
    SDL_SetTextureAlphaMod(picture.texture, a);
    SDL_Rect from{src.x, src.y, src.w, src.h};
    SDL_FRect to{x, y, w, h};
    if (upright && !flip)
        SDL_RenderCopyF(renderer_, picture.texture, &from, &to);
    else
        SDL_RenderCopyExF(renderer_, picture.texture, &from, &to, upright ? 0 : turn, nullptr,
                          flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Blitter::Fill(float x, float y, float w, float h, Color color) {
    Uint8 a = Channel(color.a);
    if (a == 0 || w <= 0 || h <= 0) return;
    Settle();
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), a);
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &r);
}

}  // namespace eng
