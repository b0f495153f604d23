#include "mapdiff.h"

#include "blockrectangles.h"
#include "blockwords.h"
#include "spritewords.h"
#include "document/blockcode.h"
#include "document/functionwords.h"
#include "functions/functioncatalogue.h"
#include "sprites/spritekinds.h"

#include <algorithm>

namespace qxm {

namespace {

using Lines = std::vector<std::string>;

std::string pair(int x, int y) {
    return std::to_string(x) + ", " + std::to_string(y);
}

// "A -> B" for a value that changed.
std::string change(const std::string& from, const std::string& to) {
    return from + " -> " + to;
}

void compareBlocks(const qx::MapDocument& a, const qx::MapDocument& b, BlockLines form,
                   Lines& out) {
    const int width = std::min(a.MapWidth, b.MapWidth), height = std::min(a.MapHeight, b.MapHeight);
    std::vector<BlockNote> notes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (a.block(x, y) == b.block(x, y))
                continue;
            const auto aspects = blockAspects(a.block(x, y), b.block(x, y));
            if (form == BlockLines::Grouped) {
                notes.push_back({x, y, joined(aspects, changeText)});
                continue;
            }
            for (const auto& aspect : aspects)
                out.push_back(pair(x, y) + ": " + changeText(aspect));
        }
    if (notes.empty())
        return;
    for (auto& line : groupedLines(notes))
        out.push_back(std::move(line));
    out.push_back(std::to_string(notes.size()) + (notes.size() == 1 ? " block" : " blocks") +
                  " changed");
}

std::string spriteText(const qx::SpriteList& list, std::size_t i) {
    return qxm::spriteText(list[i], list.nodes(i).size());
}

void compareSprites(const qx::SpriteList& a, const qx::SpriteList& b, const std::string& name,
                    Lines& out) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string which = name + " " + std::to_string(i);
        if (i >= a.size()) {
            out.push_back(which + " added: " + spriteText(b, i));
            continue;
        }
        if (i >= b.size()) {
            out.push_back(which + " removed: " + spriteText(a, i));
            continue;
        }
        const std::string from = spriteText(a, i), to = spriteText(b, i);
        if (from != to) {
            out.push_back(which + " changed: " + change(from, to));
            continue;
        }
        const auto pathA = a.nodes(i), pathB = b.nodes(i);
        bool described = false;
        for (std::size_t n = 0; n < pathA.size(); ++n)
            if (pathA[n] != pathB[n]) {
                out.push_back(which + " node " + std::to_string(n) + ": " +
                              change(nodePosition(pathA[n].X, pathA[n].Y),
                                     nodePosition(pathB[n].X, pathB[n].Y)));
                described = true;
            }
        // What the file keeps of an empty path that no designer sees.
        if (!described && a[i] != b[i])
            out.push_back(which + " changed: how its path is stored");
    }
}

} // namespace

std::vector<std::string> mapDifferences(const qx::MapDocument& a, const qx::MapDocument& b,
                                        BlockLines blockLines) {
    Lines out;
    if (a.MapWidth != b.MapWidth || a.MapHeight != b.MapHeight)
        out.push_back("size " +
                      change(std::to_string(a.MapWidth) + " x " + std::to_string(a.MapHeight),
                             std::to_string(b.MapWidth) + " x " + std::to_string(b.MapHeight)));
    compareBlocks(a, b, blockLines, out);
    for (int i = 0; i < qx::MessageCount; ++i)
        if (a.MessageTable[i] != b.MessageTable[i])
            out.push_back("message " + std::to_string(i) + " changed");
    compareSprites(a.SpriteTemplates, b.SpriteTemplates, "template", out);
    compareSprites(a.ActiveSprites, b.ActiveSprites, "active sprite", out);
    for (int f = 0; f < qx::RobotStats::FieldCount; ++f)
        if (a.RobotStats.fields[f] != b.RobotStats.fields[f])
            out.push_back("robot " + std::string(qx::RobotStats::FieldNames[f]) + " " +
                          change(std::to_string(a.RobotStats.fields[f]),
                                 std::to_string(b.RobotStats.fields[f])));
    return out;
}

} // namespace qxm
