#include "spritewords.h"

#include "base/numbertext.h"
#include "document/spritekinds.h"

namespace qxm {

namespace {

constexpr int Pixels = 16; // a block is 16 x 16 map pixels

// The pixels, where they are not a whole block's.
std::string pixelsIfNeeded(int x, int y) {
    if (x % Pixels == 0 && y % Pixels == 0)
        return {};
    return " (pixels " + std::to_string(x) + ", " + std::to_string(y) + ")";
}

} // namespace

std::string nodePosition(int x, int y) {
    return std::to_string(x / Pixels) + ", " + std::to_string(y / Pixels) + pixelsIfNeeded(x, y);
}

std::string spriteText(const qx::SpriteRecord& record, std::size_t nodes) {
    // The manager's line without its number.
    std::string text = qx::spriteKindName(record.Kind) + " at" + qx::numberText(record.column()) +
                       "," + qx::numberText(record.row()) + pixelsIfNeeded(record.X, record.Y);
    if (nodes > 0 || qx::kindTakesPath(record.Kind))
        text += " with " + std::to_string(nodes) + (nodes == 1 ? " node" : " nodes");
    return text;
}

} // namespace qxm
