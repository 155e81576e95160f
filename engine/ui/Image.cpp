/*
 * Works out which fraction of an image is shown and where its picture sits in the layout
 * rectangle. Both are pure calculations that leave the image unchanged.
 */
#include "engine/ui/Image.h"

#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectLayout.h"

namespace eng {

// A new FillMethod value needs a row here and a larger array count.
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::pair<const char*, FillMethod>, 3> values{{
        {"None", FillMethod::None},
        {"Horizontal", FillMethod::Horizontal},
        {"Vertical", FillMethod::Vertical},
    }};
};

void Image::Describe(TypeTable<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("border", &Image::border)
        .Op("SetFillAmount", &Image::SetFillAmount);
}

void Image::SetFillAmount(float amount) {
    fillAmount = Clamp01(amount);
}

Rect Image::VisiblePart() const {
    // Clamped again because scene data can set the field without SetFillAmount().
    float f = Clamp01(fillAmount);
    bool fromEnd = fillOrigin != 0;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // An amount of 0.25 from the right gives {0.75, 0, 0.25, 1}, the last quarter of the
            // width.
            return {fromEnd ? 1 - f : 0, 0, f, 1};
        case FillMethod::Vertical:
            return {0, fromEnd ? 1 - f : 0, 1, f};
        case FillMethod::None:
            break;
    }
    return {0, 0, 1, 1};
}

Rect Image::PictureRect(const Rect& layoutRect) const {
    // Empty sizes return early, which also keeps the divisions below away from zero.
    if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 ||
        layoutRect.width <= 0 || layoutRect.height <= 0)
        return layoutRect;
    float aspect = float(sprite->rect.width) / float(sprite->rect.height);
    Rect r = layoutRect;
    // A rectangle wider than the sprite loses width, otherwise height. A 200x100 sprite in a
    // 100x100 rectangle becomes 100x50, and a pivot of 0.5 moves it up by 25.
    if (layoutRect.width / layoutRect.height > aspect)
        r.width = layoutRect.height * aspect;
    else
        r.height = layoutRect.width / aspect;
    Vec2 pivot = Layout() ? Layout()->Pivot() : Vec2{0.5f, 0.5f};
    r.x += (layoutRect.width - r.width) * pivot.x;
    r.y += (layoutRect.height - r.height) * pivot.y;
    return r;
}

}  // namespace eng
