/*
 * Publishes the label's fields and its SetText operation, and turns an alignment into fractions of
 * the rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/data/Fields.h"
#include "engine/ui/Font.h"

namespace eng {

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<const char*, TextAlignment>, 9> values{{
        {"UpperLeft", TextAlignment::UpperLeft},
        {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},
        {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter},
        {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},
        {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight},
    }};
};

void Text::Describe(TypeTable<Text>& t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Op("SetText", &Text::SetText);
}

// Relies on the enum's order: rows of three from upper to lower, each from left to right.
// MiddleRight is 5, so 5 % 3 = 2 gives 1 across and 5 / 3 = 1 gives 0.5 up. Reordering the enum
// would misplace text.
Vec2 Text::AlignmentFractions() const {
    int i = static_cast<int>(alignment);
    return {0.5f * float(i % 3), 1.0f - 0.5f * float(i / 3)};
}

}  // namespace eng
