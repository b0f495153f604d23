#include "diffcommand.h"

#include "mapdiff.h"
#include "qxmcommands.h"

#include <ostream>

namespace qxm {

namespace {

constexpr std::string_view DiffHelp =
    R"(Usage: qxm diff A B [--per-block]

Lists what differs between the map files A and B, one change a line, in the
editor's words: the size, then the blocks row by row from the top (where both
maps have them), then the messages, the sprite templates, the active sprites
and the robot statistics, for example

  blocks 3,4 to 9,4: icon 12 -> 40
  block 12,5: function Do nothing -> Relative teleport by-3, 4
  8 blocks changed
  message 7 changed
  template 4 added: Platform at 3, 7 with 2 nodes
  robot Lives 3 -> 5

Blocks with the same changes are one line a rectangle; the count that follows
says how many blocks changed in all. Sprites are placed by block, as the
template manager lists them. /dev/null stands for no map, so an added or
removed map is described whole (git difftool hands it over for one).

  --per-block   one line for each change of each block: "12, 5: icon 3 -> 24"

Exit status: 0 the maps are equal, 1 they differ, 2 a file cannot be read.
)";

const OptionDefinition PerBlockOption{"--per-block", "", false};

// Describes a map against no map: the whole of it added or removed.
std::vector<std::string> againstNoMap(const qx::MapDocument& map, bool added, BlockLines form) {
    qx::MapDocument empty;
    empty.resizeLayers(map.MapWidth, map.MapHeight);
    std::vector<std::string> lines{std::string(added ? "map added: " : "map removed: ") +
                                   std::to_string(map.MapWidth) + " x " +
                                   std::to_string(map.MapHeight) + " blocks"};
    const auto rest = added ? mapDifferences(empty, map, form) : mapDifferences(map, empty, form);
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

int runDiff(const CommandLine& line, Console& console) {
    auto a = loadMapOrNothing(line.operands()[0], NoMap::DevNull, console.err);
    if (!a)
        return fail(console, a.error());
    auto b = loadMapOrNothing(line.operands()[1], NoMap::DevNull, console.err);
    if (!b)
        return fail(console, b.error());
    const BlockLines form = line.has("--per-block") ? BlockLines::PerBlock : BlockLines::Grouped;
    std::vector<std::string> lines;
    if (*a && *b)
        lines = mapDifferences((*a)->doc, (*b)->doc, form);
    else if (*a || *b)
        lines = againstNoMap(*a ? (*a)->doc : (*b)->doc, bool(*b), form);
    for (const auto& text : lines)
        console.out << text << "\n";
    return lines.empty() ? exitcode::Ok : exitcode::Findings;
}

} // namespace

Subcommand diffSubcommand() {
    return {"diff", "list what differs between two map files", DiffHelp, {PerBlockOption}, 2,
            runDiff};
}

} // namespace qxm
