#pragma once
// Draws the interface after the world: every visible widget the interface hands out, in its
// order, with the widget groups' opacity folded into each one's tint. Images are their sprite
// (or a plain rectangle of the tint) stretched over their rectangle and cropped by the fill,
// or nine-sliced when they have a border and no fill crops them;
// texts are rendered through the text cache and placed by their alignment.
namespace eng {

class AssetStore;
class Blitter;
class TextureCache;
class TextCache;
class UiSystem;
struct Drawable;
struct Font;

class UiPainter {
public:
    UiPainter(Blitter& blitter, TextureCache& textures, TextCache& texts, AssetStore& assets)
        : blitter_(blitter), textures_(textures), texts_(texts), assets_(assets) {}
    void Draw(UiSystem& ui);

    /// The font a text without one is drawn in.
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

private:
    void DrawImage(const Drawable& d);
    void DrawText(const Drawable& d);
    const Font* DefaultFont();
    Blitter& blitter_;
    TextureCache& textures_;
    TextCache& texts_;
    AssetStore& assets_;
    bool defaultFontReported_ = false;
};

}  // namespace eng
