#include "document/mapdocument.h"

namespace qx {

void MapDocument::resizeLayers(std::uint8_t width, std::uint8_t height) {
    MapWidth = width;
    MapHeight = height;
    blocks.assign(static_cast<std::size_t>(width) * height, Block{});
}

void MapDocument::makeNewMap(std::uint8_t width, std::uint8_t height) {
    resizeLayers(width, height);
    SpriteTemplates.clear();
    ActiveSprites.clear();
    MessageTable.clear();
    DirtyFlags = 0;
}

} // namespace qx
