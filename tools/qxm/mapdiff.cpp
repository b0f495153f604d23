#include "mapdiff.h"

#include "document/blockcode.h"
#include "document/functionwords.h"
#include "functions/functioncatalogue.h"
#include "sprites/spritekinds.h"

#include <algorithm>

namespace qxm {

namespace {

using Lines = std::vector<std::string>;

constexpr std::uint8_t EventFlagBits = 0x0F;

std::string pair(int x, int y) {
    return std::to_string(x) + ", " + std::to_string(y);
}

// "A -> B" for a value that changed.
template <typename T> std::string change(const T& from, const T& to) {
    return from + " -> " + to;
}

std::string onOff(bool on) {
    return on ? "on" : "off";
}

// The trigger options in the words of `qxm functions`, "none" when none is set.
std::string optionsText(const qx::Block& b) {
    const std::string options = triggerOptions(b);
    return options.empty() ? "none" : options;
}

std::string functionText(const qx::Block& b) {
    const qx::FunctionCode code{b.FunctionByte, b.Param1, b.Param2};
    return qx::functionDescription(qx::FunctionIndexOf(code), code);
}

std::string functionBytes(const qx::Block& b) {
    return std::to_string(b.FunctionByte & ~EventFlagBits) + ", " + std::to_string(b.Param1) +
           ", " + std::to_string(b.Param2);
}

void compareBlock(const qx::Block& a, const qx::Block& b, const std::string& at, Lines& out) {
    if (a.icon != b.icon)
        out.push_back(at + "icon " + change(std::to_string(a.icon), std::to_string(b.icon)));
    if (a.shape() != b.shape())
        out.push_back(at + "shape " + change(std::to_string(a.shape()), std::to_string(b.shape())));
    if (a.foreground() != b.foreground())
        out.push_back(at + "foreground " + change(onOff(a.foreground()), onOff(b.foreground())));
    const bool sameFunction =
        (a.FunctionByte & ~EventFlagBits) == (b.FunctionByte & ~EventFlagBits) &&
        a.Param1 == b.Param1 && a.Param2 == b.Param2;
    if (!sameFunction) {
        const std::string from = functionText(a), to = functionText(b);
        // Bytes the description does not show (a "Do nothing" with parameters) by number.
        out.push_back(at + (from != to
                                ? "function " + change(from, to)
                                : "function code " + change(functionBytes(a), functionBytes(b))));
    }
    if (optionsText(a) != optionsText(b))
        out.push_back(at + "options " + change(optionsText(a), optionsText(b)));
    const auto otherBits = [](const qx::Block& k) {
        return k.AttributeByte &
               ~(qx::attribute::ShapeMask | qx::attribute::Foreground | qx::attribute::ActOnDown);
    };
    if (otherBits(a) != otherBits(b))
        out.push_back(at + "attribute byte " +
                      change(std::to_string(a.AttributeByte), std::to_string(b.AttributeByte)));
}

void compareBlocks(const qx::MapDocument& a, const qx::MapDocument& b, Lines& out) {
    const int width = std::min(a.MapWidth, b.MapWidth), height = std::min(a.MapHeight, b.MapHeight);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.block(x, y) != b.block(x, y))
                compareBlock(a.block(x, y), b.block(x, y), pair(x, y) + ": ", out);
}

std::string spriteText(const qx::SpriteList& list, std::size_t i) {
    const qx::SpriteRecord& r = list[i];
    const std::size_t nodes = list.nodes(i).size();
    std::string text = qx::spriteKindName(r.Kind) + " at " + pair(r.X, r.Y);
    if (nodes > 0 || qx::kindTakesPath(r.Kind))
        text += " with " + std::to_string(nodes) + (nodes == 1 ? " node" : " nodes");
    return text;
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
                              change(pair(pathA[n].X, pathA[n].Y), pair(pathB[n].X, pathB[n].Y)));
                described = true;
            }
        // What the file keeps of an empty path that no designer sees.
        if (!described && a[i] != b[i])
            out.push_back(which + " changed: how its path is stored");
    }
}

} // namespace

std::vector<std::string> mapDifferences(const qx::MapDocument& a, const qx::MapDocument& b) {
    Lines out;
    if (a.MapWidth != b.MapWidth || a.MapHeight != b.MapHeight)
        out.push_back("size " +
                      change(std::to_string(a.MapWidth) + " x " + std::to_string(a.MapHeight),
                             std::to_string(b.MapWidth) + " x " + std::to_string(b.MapHeight)));
    compareBlocks(a, b, out);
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
