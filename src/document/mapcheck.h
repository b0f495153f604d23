#pragma once

#include "document/blockcode.h"
#include "document/blockediting.h"
#include "document/defaultshapes.h"
#include "document/mapdocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx {

// An error is what the game or the editor trips over; a warning is what is likely a
// mistake but may be meant (a teleport into a wall, an empty message shown). Neither is
// refused anywhere: the checks only report.
enum class Severity : std::uint8_t { Error, Warning };

// The rule a finding breaks; docs/qxm.md lists them with an example of each.
enum class Rule : std::uint8_t {
    IconOffSheet,      // an icon 160..255, which has no picture
    UnknownFunction,   // function bytes without a palette entry
    DistanceZero,      // a copy/move of distance 0, which copies the block onto itself
    EmptyMessage,      // "Display message" naming an empty message
    MissingTemplate,   // "Create sprite" naming a template that does not exist
    OutsideMap,        // a block the function acts on lies outside the map (FunctionReference)
    TeleportIntoSolid, // a teleport's destination is solid by its shape
    UnknownKind,       // a sprite kind outside 1..12
    NoPathNodes,       // a path kind without path nodes
    NodesWithoutPath,  // a single-point kind with path nodes
    OffGrid,           // a sprite or node position that is not a multiple of 16
    PositionOutside,   // a sprite or node position outside the map
    Unsavable,         // what would make the editor's Save refuse the map
};

// One thing in a map that the game or the editor would trip over. A finding holds what
// the check saw, and puts its words together only when asked: a map can hold tens of
// thousands of findings, of which a window shows a few.
struct Finding {
    enum class Of : std::uint8_t { Block, Template, ActiveSprite, MapFile };

    // What the words are made of, as the check saw it, so that they do not follow later
    // changes of the document.
    struct Facts {
        Block code{};              // Of::Block: the block
        std::uint8_t mapWidth = 0; // the map's size in blocks
        std::uint8_t mapHeight = 0;
        std::uint8_t kind = 0; // a sprite's kind
        std::int16_t x = 0;    // a sprite's start or node position, in map pixels
        std::int16_t y = 0;
        int number = 0;      // the sprite's number in its list
        int node = -1;       // the node's number in the path, or -1 for the start
        long long count = 0; // the map's templates (MissingTemplate), the path's
                             // nodes (NodesWithoutPath), the destination's shape
                             // (TeleportIntoSolid)
        std::string note;    // Unsavable: why Save refuses the map

        friend bool operator==(const Facts&, const Facts&) = default;
    };

    Rule rule = Rule::Unsavable;
    Severity severity = Severity::Error;
    Of of = Of::MapFile;
    // The block to show: the block itself, a sprite's start block or a node's block (which
    // may lie outside the map, as the finding may say); none for the map file.
    std::optional<BlockPosition> block;
    Facts facts;

    // What it concerns: "block 3,7", "template 2", "template 2 node 1", "active sprite 0",
    // "map file".
    std::string subject() const;
    // What is wrong: "icon 200 is not on the icon sheet (0..159)".
    std::string problem() const;
    // The line `qxm check` prints: "block 3,7: icon 200 is not on the icon sheet (0..159)".
    std::string line() const;

    friend bool operator==(const Finding&, const Finding&) = default;
};

// The findings of `qxm check` and of the editor's problem list: the blocks row by row,
// top to bottom and left to right (each block's icon, then its function, then what the
// function acts on), then the templates and the active sprites in list order, then what
// would make Save refuse the map.
std::vector<Finding> checkMap(const MapDocument& doc);

// The parts of checkMap, for a check that follows edits (MapChecker).

// What a block's findings depend on besides its own bytes and the map's size.
struct BlockDependencies {
    std::optional<BlockPosition> landsOn; // a teleport's destination in the map: on its shape
    bool namesTemplate = false;           // "Create sprite": on the number of templates
    bool showsMessage = false;            // "Display message": on the message table
};

// Appends the findings of block (x, y) to `out`, in checkMap's order.
BlockDependencies checkBlock(const MapDocument& doc, int x, int y, std::vector<Finding>& out);
// Whether block `b` can have findings: most blocks hold an icon of the sheet and do nothing.
inline bool mayHaveFindings(const Block& b) {
    return b.icon >= IconCountOnSheet || (b.FunctionByte & FunctionClassMask) != 0;
}
// Appends the findings of records first .. last - 1 of `list` (Of::Template or
// Of::ActiveSprite) to `out`, in checkMap's order.
void checkSprites(const MapDocument& doc, const SpriteList& list, Finding::Of of, std::size_t first,
                  std::size_t last, std::vector<Finding>& out);
// The finding of what would make Save refuse the map, if anything would.
std::optional<Finding> checkSaving(const MapDocument& doc);

} // namespace qx
