#pragma once

#include "document/blockcode.h"
#include "document/messagetable.h"
#include "document/robotstats.h"
#include "document/spritelist.h"

#include <cstdint>
#include <vector>

namespace qx {

// Everything the map file stores, plus DirtyFlags: the parts changed since the last save,
// which the editor's undo history keeps up to date. Blocks are kept row by row, as the
// file stores them; block(x, y) is the icon and the block code of column x, row y (IconMap
// and BlockCodes [x][y]), IconMap(x, y) the icon alone.
struct MapDocument {
    std::uint8_t MapWidth = 0;
    std::uint8_t MapHeight = 0;
    std::vector<Block> blocks; // MapWidth x MapHeight, row-major
    qx::MessageTable MessageTable;
    SpriteList SpriteTemplates;
    SpriteList ActiveSprites;
    qx::RobotStats RobotStats{};
    std::uint16_t DirtyFlags = 0;

    bool hasMap() const { return !blocks.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < MapWidth && y < MapHeight; }

    Block& block(int x, int y) { return blocks[static_cast<std::size_t>(y) * MapWidth + x]; }
    const Block& block(int x, int y) const {
        return blocks[static_cast<std::size_t>(y) * MapWidth + x];
    }
    std::uint8_t& IconMap(int x, int y) { return block(x, y).icon; }
    std::uint8_t IconMap(int x, int y) const { return block(x, y).icon; }

    // Replaces both layers by zeroed ones of the given size.
    void resizeLayers(std::uint8_t width, std::uint8_t height);

    // What New does to the document once the size is known: fresh layers, no sprites,
    // empty messages, the robot statistics kept, nothing changed.
    void makeNewMap(std::uint8_t width, std::uint8_t height);

    friend bool operator==(const MapDocument&, const MapDocument&) = default;
};

} // namespace qx
