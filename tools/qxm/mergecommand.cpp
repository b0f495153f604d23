#include "mergecommand.h"

#include "document/mapfile.h"
#include "document/mapmerge.h"
#include "mergereport.h"
#include "qxmcommands.h"

#include <ostream>

namespace qxm {

namespace {

constexpr std::string_view MergeHelp =
    R"(Usage: qxm merge BASE OURS THEIRS -o OUT [--take ours|theirs]

Merges the changes two designers made to one map: OURS and THEIRS are the two
changed copies, BASE the version both started from. Whatever one side changed
and the other left alone is taken; what both changed alike is taken once.
The values are each block (its icon and block code as one), each message,
each robot statistic, the map size, and each sprite template and active
sprite, matched by content: templates added on both sides are all kept, one
deleted on one side and left alone on the other is deleted, one moved or
given another path on one side takes that side. "Create sprite" blocks that
name a template whose number the merge changes are renumbered, and said so.

A value both sides changed differently is a conflict: OUT keeps the value of
OURS, and the conflict is printed in the words of "qxm diff", "here" being
OURS and "there" THEIRS:

  block 12,4: icon 40 here, 41 there
  template 3: path changed on both sides: 3 nodes here, 2 nodes there

BASE may be /dev/null or an empty file, for no map. OUT is written as the
editor saves, whole or not at all; it may be OURS. For git:

  echo '*.qxm merge=qxm' >> .gitattributes
  git config merge.qxm.driver 'qxm merge %O %A %B -o %A'

  -o, --output OUT       the merged map file (required)
  --take ours|theirs     resolve every conflict with that side's value

Exit status: 0 merged without conflicts (or all resolved with --take),
1 conflicts, 2 bad usage or a file that cannot be read or written (nothing
is written then).
)";

const OptionDefinition OutputOption{"-o", "--output", true};
const OptionDefinition TakeOption{"--take", "", true};

int usage(Console& console, const std::string& text) {
    console.err << "qxm merge: " << text << "\nTry \"qxm merge --help\".\n";
    return exitcode::Failure;
}

std::string conflictCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " conflict" : " conflicts");
}

int runMerge(const CommandLine& line, Console& console) {
    const auto output = line.value("-o");
    if (!output || output->empty() || *output == "-")
        return usage(console, "-o OUT is required");
    const auto take = line.value("--take");
    if (take && *take != "ours" && *take != "theirs")
        return usage(console, "--take takes ours or theirs, not \"" + *take + "\"");
    const auto& files = line.operands();
    auto base = loadMapOrNothing(files[0], NoMap::DevNullOrEmpty, console.err);
    if (!base)
        return fail(console, base.error());
    auto ours = loadMap(files[1], console.err);
    if (!ours)
        return fail(console, ours.error());
    auto theirs = loadMap(files[2], console.err);
    if (!theirs)
        return fail(console, theirs.error());

    const qx::MapDocument noMap;
    const qx::MergeSide side =
        take && *take == "theirs" ? qx::MergeSide::Theirs : qx::MergeSide::Ours;
    const qx::MapMerge merge =
        qx::mergeMaps(*base ? (*base)->doc : noMap, ours->doc, theirs->doc, side);
    const auto contents = qx::mapFileSource(merge.merged);
    if (!contents)
        return fail(console, "the merged map cannot be saved: " + contents.error());
    auto saved = qx::saveFileAtomically(*output, *contents);
    if (!saved)
        return fail(console, saved.error());

    // One conflict a line, as the designer reads them: blocks with the same conflict count
    // once.
    const auto conflictList = conflictLines(merge);
    for (const auto& text : conflictList)
        console.out << text << "\n";
    for (const auto& text : referenceLines(merge))
        console.out << text << "\n";
    const std::size_t conflicts = conflictList.size();
    if (conflicts == 0)
        return exitcode::Ok;
    if (take) {
        console.err << "qxm: " << conflictCount(conflicts) << ", each resolved with the value "
                    << (side == qx::MergeSide::Ours ? "here (OURS)" : "there (THEIRS)") << "\n";
        return exitcode::Ok;
    }
    console.err << "qxm: " << conflictCount(conflicts)
                << "; the merged map has the value here (OURS) for each\n";
    return exitcode::Findings;
}

} // namespace

Subcommand mergeSubcommand() {
    return {"merge",   "merge two designers' changes to a map",
            MergeHelp, {OutputOption, TakeOption},
            3,         runMerge};
}

} // namespace qxm
