#include "diffcommand.h"

#include "mapdiff.h"
#include "qxmcommands.h"

#include <ostream>

namespace qxm {

namespace {

constexpr std::string_view DiffHelp =
    R"(Usage: qxm diff A B

Lists what differs between the map files A and B, one change a line, in the
editor's words: the size, then the blocks row by row from the top (where both
maps have them), then the messages, the sprite templates, the active sprites
and the robot statistics, for example

  12, 5: icon 3 -> 24
  12, 5: function Do nothing -> Relative teleport by-3, 4
  message 7 changed
  template 4 added: Platform at 3, 7 with 2 nodes
  robot Lives 3 -> 5

Exit status: 0 the maps are equal, 1 they differ, 2 a file cannot be read.
)";

int runDiff(const CommandLine& line, Console& console) {
    auto a = loadMap(line.operands()[0], console.err);
    if (!a)
        return fail(console, a.error());
    auto b = loadMap(line.operands()[1], console.err);
    if (!b)
        return fail(console, b.error());
    const auto lines = mapDifferences(a->doc, b->doc);
    for (const auto& text : lines)
        console.out << text << "\n";
    return lines.empty() ? exitcode::Ok : exitcode::Findings;
}

} // namespace

Subcommand diffSubcommand() {
    return {"diff", "list what differs between two map files", DiffHelp, {}, 2, runDiff};
}

} // namespace qxm
