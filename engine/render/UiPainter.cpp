/*
 * Paints the UI: each drawable handed over by the UiSystem goes to the image path or the text
 * path, and both end in calls to the blitter. Images take their picture from the texture cache and
 * are drawn as a plain fill, a nine-slice or one stretched piece; text is drawn as one ready
 * texture from the text cache. Widget rectangles have y running upwards from the bottom of the
 * screen, so both paths flip them just before drawing.
 */
#include "engine/render/UiPainter.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/data/AssetStore.h"
#include "engine/render/Blitter.h"
#include "engine/render/Camera.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {
int Round(float v) {
    return static_cast<int>(std::lround(v));
}
}  // namespace

void UiPainter::Draw(UiSystem& ui) {
    ui.ForEachDrawable([&](const Drawable& d) {
        if (d.kind == WidgetKind::Image && d.image)
            DrawImage(d);
        else if (d.kind == WidgetKind::Text && d.text)
            DrawText(d);
    });
}

void UiPainter::DrawImage(const Drawable& d) {
    Color c = d.color;
    c.a *= d.alpha;
    const Rect& r = d.drawRect;
    if (r.width <= 0 || r.height <= 0) return;
    float top = Camera::ScreenSize().y - (r.y + r.height);  // SDL's rows run downwards
    const Sprite* sprite = d.image->GetSprite();
    if (!sprite) {
        blitter_.Fill(r.x, top, r.width, r.height, c);
        return;
    }
    // A file that fails to load comes back as the checkerboard, so this is empty only when even
    // that could not be made.
    TextureRef picture = textures_.Get(sprite->texture);
    if (!picture) return;
    // The sprite's rect is measured in a sheet of textureWidth x textureHeight, which may differ
    // from the picture loaded. With a 2048 wide sheet and a 1024 wide picture sx is 0.5, and a
    // rect at x 100 is read from x 50.
    float tw = sprite->textureWidth > 0 ? float(sprite->textureWidth) : float(picture.width);
    float th = sprite->textureHeight > 0 ? float(sprite->textureHeight) : float(picture.height);
    float sx = picture.width / tw, sy = picture.height / th;
    const PixelRect& px = sprite->rect;
    const Border& border = d.image->GetBorder();
    bool whole = d.uv.x == 0 && d.uv.y == 0 && d.uv.width == 1 && d.uv.height == 1;
    if (!border.Empty() && whole) {
        // Corners at their own size in layout units: the canvas' scale turns them to pixels.
        float unit = std::fabs(d.image->GetObject()->LossyScale().y);
        Rect source{px.x * sx, px.y * sy, px.width * sx, px.height * sy};
        // The border is now in picture pixels, so the scale is divided by sy to cancel that: a
        // border of 20 at sy 0.5 is 10 pixels, and with unit 2 the scale 4 makes it 40 on screen.
        Border inTexture{border.left * sx, border.bottom * sy, border.right * sx, border.top * sy};
        for (const SlicePiece& p :
             NineSlice(source, {r.x, top, r.width, r.height}, inTexture, sy > 0 ? unit / sy : 0)) {
            // Whole pixels at every cut, so neighbouring pieces meet without a seam.
            int sx0 = Round(p.source.x), sx1 = Round(p.source.x + p.source.width);
            int sy0 = Round(p.source.y), sy1 = Round(p.source.y + p.source.height);
            float tx0 = std::round(p.target.x), tx1 = std::round(p.target.x + p.target.width);
            float ty0 = std::round(p.target.y), ty1 = std::round(p.target.y + p.target.height);
            // Thin pieces can round to nothing, in the picture or on screen.
            if (sx1 <= sx0 || sy1 <= sy0 || tx1 <= tx0 || ty1 <= ty0) continue;
            blitter_.Draw(picture, {sx0, sy0, sx1 - sx0, sy1 - sy0}, tx0, ty0, tx1 - tx0, ty1 - ty0,
                          0, false, c);
        }
        return;
    }
    // d.uv crops the sprite from its lower left; texture rows run downwards.
    int x0 = Round((px.x + d.uv.x * px.width) * sx);
    int x1 = Round((px.x + (d.uv.x + d.uv.width) * px.width) * sx);
    // For the lower half (uv.y 0, height 0.5) of a rect 100 high at y 0, this gives row 50 and the
    // next line row 100.
    int y0 = Round((px.y + (1 - d.uv.y - d.uv.height) * px.height) * sy);
    int y1 = Round((px.y + (1 - d.uv.y) * px.height) * sy);
    blitter_.Draw(picture, {x0, y0, x1 - x0, y1 - y0}, r.x, top, r.width, r.height, 0, false, c);
}

const Font* UiPainter::DefaultFont() {
    std::string error;
    const Font* f = assets_.Load<Font>(kDefaultFont, error);
    // The load is tried on every call, but its failure is logged once per painter.
    if (!f && !defaultFontReported_) {
        defaultFontReported_ = true;
        Log::Error("a text without a font is not drawn: " + error);
    }
    return f;
}

void UiPainter::DrawText(const Drawable& d) {
    const Text& t = *d.text;
    if (t.GetText().empty()) return;
    const Font* font = t.GetFont() ? t.GetFont() : DefaultFont();
    if (!font) return;
    // Layout units to screen pixels: the scale the canvas puts on the widget.
    float scale = std::fabs(t.GetObject()->LossyScale().y);
    if (scale <= 0) return;
    Vec2 align = t.AlignmentFractions();
    TextLayout layout;
    layout.pixelSize = std::max(1, static_cast<int>(std::lround(t.FontSize() * scale)));
    // Zero stands for no wrapping, so a very narrow box must still give at least 1.
    layout.wrapWidth = t.Wrap() ? std::max(1, static_cast<int>(std::floor(d.drawRect.width))) : 0;
    layout.alignX = align.x;
    layout.lineSpacing = t.LineSpacing();
    const TextCache::Entry& e = texts_.Get(*font, t.GetText(), layout);
    if (!e.texture) return;
    Rect r = d.drawRect;
    // The fractions share out the space left over: a text 40 high in a box of 100 at 0.5 sits 30
    // above the bottom edge. A text larger than its box overhangs it.
    Rect placed{r.x + (r.width - e.width) * align.x, r.y + (r.height - e.height) * align.y,
                float(e.width), float(e.height)};
    placed.x = std::round(placed.x);  // whole pixels keep glyphs crisp
    placed.y = std::round(placed.y);
    Color c = d.color;
    c.a *= d.alpha;
    TextureRef picture{e.texture, nullptr, e.width, e.height};
    float top = Camera::ScreenSize().y - (placed.y + placed.height);
    blitter_.Draw(picture, {0, 0, e.width, e.height}, placed.x, top, placed.width, placed.height, 0,
                  false, c);
}

}  // namespace eng
