#include "mergereport.h"

#include "base/numbertext.h"
#include "blockrectangles.h"
#include "blockwords.h"
#include "document/spritekinds.h"
#include "spritewords.h"

namespace qxm {

namespace {

using Lines = std::vector<std::string>;
using What = qx::SpriteConflict::What;

std::string sizeText(qx::MapSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string blocksText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " block" : " blocks");
}

std::string sizeLine(const qx::SizeConflict& c) {
    const std::string both = "size " + sizeText(c.ours) + " here, " + sizeText(c.theirs) + " there";
    if (c.ours != c.base && c.theirs != c.base)
        return both;
    // One side changed the size, and it leaves out blocks the other side changed.
    if (c.ours == c.base)
        return both + ": " + sizeText(c.theirs) + " leaves out " + blocksText(c.oursLost) +
               " changed here";
    return both + ": " + sizeText(c.ours) + " leaves out " + blocksText(c.theirsLost) +
           " changed there";
}

std::string at(const qx::SpriteRecord& r) {
    return "at" + qx::numberText(r.column()) + "," + qx::numberText(r.row());
}

std::string nodes(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " node" : " nodes");
}

std::string spriteConflictText(const qx::SpriteConflict& c) {
    switch (c.what) {
    case What::Kind:
        return "kind changed on both sides: " + qx::spriteKindName(c.ours.Kind) + " here, " +
               qx::spriteKindName(c.theirs.Kind) + " there";
    case What::Start:
        return "start changed on both sides: " + at(c.ours) + " here, " + at(c.theirs) + " there";
    case What::Path:
        return "path changed on both sides: " + nodes(c.oursNodes) + " here, " +
               nodes(c.theirsNodes) + " there";
    case What::ChangedAndDeleted:
        return "changed here, deleted there: " + spriteText(c.theirs, c.theirsNodes) + " -> " +
               spriteText(c.ours, c.oursNodes);
    case What::DeletedAndChanged:
        return "deleted here, changed there: " + spriteText(c.ours, c.oursNodes) + " -> " +
               spriteText(c.theirs, c.theirsNodes);
    }
    return {};
}

void spriteLines(const std::vector<qx::SpriteConflict>& conflicts, const std::string& name,
                 Lines& out) {
    for (const auto& c : conflicts)
        out.push_back(name + " " + std::to_string(c.number) +
                      (c.inMerged ? "" : " (its number before the merge)") + ": " +
                      spriteConflictText(c));
}

void append(Lines& out, Lines more) {
    out.insert(out.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
}

} // namespace

std::vector<std::string> conflictLines(const qx::MapMerge& merge) {
    Lines out;
    if (merge.size)
        out.push_back(sizeLine(*merge.size));
    std::vector<BlockNote> blocks;
    for (const auto& b : merge.blocks)
        blocks.push_back({b.x, b.y, joined(blockAspects(b.ours, b.theirs), conflictText)});
    append(out, groupedLines(blocks));
    for (int i : merge.messages)
        out.push_back("message " + std::to_string(i) + " changed on both sides");
    spriteLines(merge.templates, "template", out);
    spriteLines(merge.activeSprites, "active sprite", out);
    for (const auto& r : merge.robot)
        out.push_back("robot " + std::string(qx::RobotStats::FieldNames[r.field]) + " " +
                      std::to_string(r.ours) + " here, " + std::to_string(r.theirs) + " there");
    return out;
}

std::vector<std::string> referenceLines(const qx::MapMerge& merge) {
    std::vector<BlockNote> notes;
    for (const auto& r : merge.references) {
        const std::string named = "Create sprite " + std::to_string(r.from);
        std::string text;
        if (r.renumbered())
            text = named + " renumbered to " + std::to_string(*r.to);
        else if (r.to)
            text = named + " names template " + std::to_string(*r.to) +
                   " of the merged map, which a block cannot name";
        else
            text = named + " names a template the merged map does not have";
        notes.push_back({r.x, r.y, text});
    }
    return groupedLines(notes);
}

} // namespace qxm
