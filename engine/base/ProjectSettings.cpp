/*
 * Answers questions about layers, tags and the logical screen size from the settings' public
 * fields, and keeps the layer collision table symmetric.
 */
#include "engine/base/ProjectSettings.h"

#include <algorithm>
#include <cmath>

namespace eng {

ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    collides.fill(0xFFFFFFFFu);
}

Vec2 ProjectSettings::Screen() const {
    return screenSize.x > 0 && screenSize.y > 0 ? screenSize : referenceResolution;
}

Vec2 ProjectSettings::ScreenFor(float aspect) const {
    Vec2 ref = referenceResolution;
    if (!(aspect > 0) || ref.x <= 0 || ref.y <= 0) return ref;
    aspect = std::clamp(aspect, kNarrowestAspect, kWidestAspect);
    // With a 1280x720 reference, aspect 2 gives 1440x720 and 1.5 gives 1280x853. The max keeps
    // rounding from going below the reference.
    if (aspect >= ref.x / ref.y) return {std::max(ref.x, std::round(ref.y * aspect)), ref.y};
    return {ref.x, std::max(ref.y, std::round(ref.x / aspect))};
}

int ProjectSettings::LayerNumber(std::string_view name) const {
    // Undefined layers have empty names, so an empty search would otherwise match one.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayers; ++i)
        if (layers[i] == name) return i;
    return -1;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool ProjectSettings::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
    return (collides[a] >> b) & 1u;
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    // The range check also keeps the shifts below the 32 bits of a row.
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return;
    if (collide) {
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    } else {
        collides[a] &= ~(1u << b);
        collides[b] &= ~(1u << a);
    }
}

}  // namespace eng
