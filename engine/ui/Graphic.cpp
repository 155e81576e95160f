/*
 * Base behaviour of drawn widgets: mixes the two tints into the drawn colour and makes sure the
 * object has a RectLayout.
 */
#include "engine/ui/Graphic.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectLayout.h"

namespace eng {

void Graphic::Describe(TypeTable<Graphic>& t) {
    t.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Op("SetEnabled", &Graphic::SetEnabled)
        .Op("SetRaycastTarget", &Graphic::SetRaycastTarget);
}

// Alpha multiplies too: a colour alpha of 0.5 under a state tint of 0.5 draws at 0.25.
Color Graphic::DrawColor() const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a};
}

RectLayout* Graphic::Layout() const {
    return GetObject() ? GetObject()->GetComponent<RectLayout>() : nullptr;
}

void Graphic::Awake() {
    if (!Layout()) GetObject()->AddComponent<RectLayout>();
}

}  // namespace eng
