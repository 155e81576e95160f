/*
 * Ties each quad to the renderer list for its whole lifetime, joining on construction and leaving
 * on destruction through its own visibility mark, and describes its fields to the type table.
 */
#include "engine/render/QuadRenderer.h"

#include "engine/data/Fields.h"
#include "engine/render/Texture.h"

namespace eng {

QuadRenderer::QuadRenderer() {
    RendererList::Join(this, seen_, RendererList::Kind::Quad);
}

QuadRenderer::~QuadRenderer() {
    RendererList::Leave(seen_);
}

void QuadRenderer::Describe(TypeTable<QuadRenderer>& t) {
    t.Field("texture", &QuadRenderer::texture)
        .Field("size", &QuadRenderer::size)
        .Field("tiling", &QuadRenderer::tiling)
        .Field("textureOffset", &QuadRenderer::textureOffset)
        .Field("color", &QuadRenderer::color)
        .Field("sortingOrder", &QuadRenderer::sortingOrder, kSortingOrderRange);
}

}  // namespace eng
