#include "engine/render/QuadRenderer.h"

#include "engine/data/Fields.h"
#include "engine/render/Texture.h"

namespace eng {

void QuadRenderer::Describe(TypeTable<QuadRenderer>& t) {
    t.Field("texture", &QuadRenderer::texture)
        .Field("size", &QuadRenderer::size)
        .Field("tiling", &QuadRenderer::tiling)
        .Field("textureOffset", &QuadRenderer::textureOffset)
        .Field("color", &QuadRenderer::color)
        .Field("sortingOrder", &QuadRenderer::sortingOrder, kSortingOrderRange);
}

}  // namespace eng
