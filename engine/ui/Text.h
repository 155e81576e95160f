#pragma once
// A text label: a string in a font at a size, tinted, aligned inside the layout rectangle and
// wrapped at its width when wrap is set (otherwise it runs past the edges).
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

struct Font;

/// Where the text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    WidgetKind Kind() const override { return WidgetKind::Text; }

    const std::string& GetText() const { return text; }
    void SetText(const std::string& s) { text = s; }
    const Font* GetFont() const { return font; }
    void SetFont(const Font* f) { font = f; }
    /// Pixel height of a line, in layout units.
    int FontSize() const { return fontSize; }
    void SetFontSize(int size) { fontSize = size > 0 ? size : 1; }
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment a) { alignment = a; }
    bool Wrap() const { return wrap; }
    void SetWrap(bool on) { wrap = on; }
    /// Distance between baselines as a multiple of the font size.
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float s) { lineSpacing = s; }

    /// Horizontal place in the rectangle: 0 left, 0.5 centre, 1 right; vertical: 0 bottom, 1 top.
    Vec2 AlignmentFractions() const;

    static void Describe(TypeTable<Text>& t);

private:
    std::string text;
    const Font* font = nullptr;
    int fontSize = 24;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
};

}  // namespace eng
