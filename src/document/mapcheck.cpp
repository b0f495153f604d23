#include "document/mapcheck.h"

#include "document/defaultshapes.h"
#include "document/mapfile.h"
#include "functions/functioncatalogue.h"
#include "sprites/spritekinds.h"

#include <span>

namespace qx {

namespace {

constexpr int Pixels = 16; // a block is 16 x 16 map pixels
constexpr int FirstCopyMove = 17;
constexpr int LastCopyMove = 22;
constexpr int DisplayMessage = 11;
constexpr int CreateSprite = 24;

std::string blockName(int x, int y) {
    return "block " + std::to_string(x) + "," + std::to_string(y);
}

std::string codeBytes(qx::FunctionCode code) {
    return std::to_string(code.b1) + ", " + std::to_string(code.b2) + ", " +
           std::to_string(code.b3);
}

void checkFunction(const qx::MapDocument& doc, int x, int y, std::vector<Finding>& out) {
    const qx::Block& b = doc.block(x, y);
    const qx::FunctionCode code{b.FunctionByte, b.Param1, b.Param2};
    const int index = qx::FunctionIndexOf(code);
    const std::string name = qx::functionName(index);
    if (index == qx::UnknownFunction) {
        out.push_back({blockName(x, y), "function bytes " + codeBytes(code) +
                                            " have no entry in the function palette"});
    } else if (index >= FirstCopyMove && index <= LastCopyMove && code.b3 % 64 == 0) {
        // The distance is six bits, so nothing above 63 can be stored; 0 is what a
        // blank or mistyped distance field gives, and it copies the block onto itself.
        out.push_back({blockName(x, y), name + " has distance 0"});
    } else if (index == DisplayMessage && doc.MessageTable[code.b3].empty()) {
        out.push_back({blockName(x, y),
                       name + " number " + std::to_string(code.b3) + " names an empty message"});
    } else if (index == CreateSprite && code.b3 >= doc.SpriteTemplates.size()) {
        const std::size_t count = doc.SpriteTemplates.size();
        const std::string have = count == 0 ? "the map has no templates"
                                            : "templates are 0.." + std::to_string(count - 1);
        out.push_back({blockName(x, y), name + " number " + std::to_string(code.b3) +
                                            " names a template that does not exist (" + have +
                                            ")"});
    }
}

void checkBlocks(const qx::MapDocument& doc, std::vector<Finding>& out) {
    for (int y = 0; y < doc.MapHeight; ++y)
        for (int x = 0; x < doc.MapWidth; ++x) {
            const int icon = doc.IconMap(x, y);
            if (icon >= qx::IconCountOnSheet)
                out.push_back({blockName(x, y), "icon " + std::to_string(icon) +
                                                    " is not on the icon sheet (0..159)"});
            checkFunction(doc, x, y, out);
        }
}

std::string pointText(int x, int y) {
    return std::to_string(x) + ", " + std::to_string(y);
}

void checkPosition(const qx::MapDocument& doc, const std::string& subject, std::string_view what,
                   int x, int y, std::vector<Finding>& out) {
    const std::string where = std::string(what) + pointText(x, y);
    if (x % Pixels != 0 || y % Pixels != 0)
        out.push_back({subject, where + " is not a multiple of 16"});
    const int right = (doc.MapWidth - 1) * Pixels;
    const int bottom = (doc.MapHeight - 1) * Pixels;
    if (x < 0 || y < 0 || x > right || y > bottom)
        out.push_back({subject, where + " lies outside the map (0.." + std::to_string(right) +
                                    ", 0.." + std::to_string(bottom) + ")"});
}

void checkRecord(const qx::MapDocument& doc, const std::string& subject, const qx::SpriteRecord& r,
                 std::span<const qx::PathNode> path, std::vector<Finding>& out) {
    if (!qx::isKnownSpriteKind(r.Kind)) {
        out.push_back(
            {subject, "kind " + std::to_string(r.Kind) + " is not a sprite kind (1..12)"});
    } else if (qx::kindTakesPath(r.Kind) && path.empty()) {
        out.push_back({subject, qx::spriteKindName(r.Kind) + " has no path nodes"});
    } else if (!qx::kindTakesPath(r.Kind) && !path.empty()) {
        const std::size_t n = path.size();
        out.push_back({subject, qx::spriteKindName(r.Kind) + " has " + std::to_string(n) +
                                    (n == 1 ? " path node" : " path nodes") +
                                    " but does not move along a path"});
    }
    checkPosition(doc, subject, "start ", r.X, r.Y, out);
    for (std::size_t i = 0; i < path.size(); ++i)
        checkPosition(doc, subject + " node " + std::to_string(i), "position ", path[i].X,
                      path[i].Y, out);
}

void checkList(const qx::MapDocument& doc, const qx::SpriteList& list, const std::string& what,
               std::vector<Finding>& out) {
    for (std::size_t i = 0; i < list.size(); ++i)
        checkRecord(doc, what + " " + std::to_string(i), list[i], list.nodes(i), out);
}

} // namespace

std::vector<Finding> checkMap(const qx::MapDocument& doc) {
    std::vector<Finding> out;
    checkBlocks(doc, out);
    checkList(doc, doc.SpriteTemplates, "template", out);
    checkList(doc, doc.ActiveSprites, "active sprite", out);
    // A map read from a file can still be one that Save refuses: a chunk whose length
    // field wrapped, or more records or nodes than their counts hold.
    if (auto failure = qx::checkSavable(doc))
        out.push_back({"map file", "the editor cannot save this map: " + failure->text});
    return out;
}

} // namespace qx
