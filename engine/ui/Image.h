#pragma once
// An image widget: a sprite stretched over the layout rectangle, tinted; without a sprite a
// plain rectangle of the tint. A fill method crops it to a fraction (progress bars, covers).
// A border (pixels of the sprite from each edge) draws it nine-sliced: corners at their own
// size in layout units, edges and centre stretched, so panels of any size keep their corners.
#include "engine/base/Math.h"
#include "engine/render/NineSlice.h"
#include "engine/ui/Graphic.h"

namespace eng {

struct Sprite;

/// How a fill amount below 1 crops the image.
enum class FillMethod {
    None,        ///< always drawn whole
    Horizontal,  ///< keeps a band of the width, starting at the fill origin
    Vertical,    ///< keeps a band of the height, starting at the fill origin
};

class Image : public Graphic {
public:
    WidgetKind Kind() const override { return WidgetKind::Image; }

    const Sprite* GetSprite() const { return sprite; }
    void SetSprite(const Sprite* s) { sprite = s; }

    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod m) { fillMethod = m; }
    /// 0: the fill starts at the left (horizontal) or bottom (vertical); 1: right or top.
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int origin) { fillOrigin = origin == 0 ? 0 : 1; }
    float FillAmount() const { return fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    /// Keep the sprite's proportions: draw it as large as fits in the rectangle, placed by
    /// the rectangle's pivot.
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool on) { preserveAspect = on; }

    /// The sprite's nine-slice border in its pixels; empty: stretched whole.
    const Border& GetBorder() const { return border; }
    void SetBorder(Border b) { border = b; }

    /// The part of the image that is drawn, as fractions of it from its lower left
    /// ({0, 0, 1, 1} unless a fill crops it). Applies to the screen rectangle and the sprite alike.
    Rect VisiblePart() const;
    /// Where the image's whole picture goes inside the layout rectangle (after preserveAspect).
    Rect PictureRect(const Rect& layoutRect) const;

    static void Describe(TypeTable<Image>& t);

private:
    const Sprite* sprite = nullptr;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool preserveAspect = false;
    Border border;
};

}  // namespace eng
