#include "blockwords.h"

#include "document/functionwords.h"
#include "functions/functioncatalogue.h"

namespace qxm {

namespace {

constexpr std::uint8_t EventFlagBits = 0x0F;

std::string onOff(bool on) {
    return on ? "on" : "off";
}

// The trigger options in the words of `qxm functions`, "none" when none is set.
std::string optionsText(const qx::Block& b) {
    const std::string options = qx::triggerOptions(b);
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

int meaninglessBits(const qx::Block& b) {
    return b.AttributeByte &
           ~(qx::attribute::ShapeMask | qx::attribute::Foreground | qx::attribute::ActOnDown);
}

} // namespace

std::vector<BlockAspect> blockAspects(const qx::Block& a, const qx::Block& b) {
    std::vector<BlockAspect> out;
    if (a.icon != b.icon)
        out.push_back({"icon", std::to_string(a.icon), std::to_string(b.icon)});
    if (a.shape() != b.shape())
        out.push_back({"shape", std::to_string(a.shape()), std::to_string(b.shape())});
    if (a.foreground() != b.foreground())
        out.push_back({"foreground", onOff(a.foreground()), onOff(b.foreground())});
    const bool sameFunction =
        (a.FunctionByte & ~EventFlagBits) == (b.FunctionByte & ~EventFlagBits) &&
        a.Param1 == b.Param1 && a.Param2 == b.Param2;
    if (!sameFunction) {
        const std::string first = functionText(a), second = functionText(b);
        // Bytes the description does not show (a "Do nothing" with parameters) by number.
        if (first != second)
            out.push_back({"function", first, second});
        else
            out.push_back({"function code", functionBytes(a), functionBytes(b)});
    }
    if (optionsText(a) != optionsText(b))
        out.push_back({"options", optionsText(a), optionsText(b)});
    if (meaninglessBits(a) != meaninglessBits(b))
        out.push_back(
            {"attribute byte", std::to_string(a.AttributeByte), std::to_string(b.AttributeByte)});
    return out;
}

std::string changeText(const BlockAspect& aspect) {
    return aspect.name + " " + aspect.first + " -> " + aspect.second;
}

std::string conflictText(const BlockAspect& aspect) {
    return aspect.name + " " + aspect.first + " here, " + aspect.second + " there";
}

std::string joined(const std::vector<BlockAspect>& aspects,
                   std::string (*text)(const BlockAspect&)) {
    std::string out;
    for (const auto& aspect : aspects)
        out += (out.empty() ? "" : "; ") + text(aspect);
    return out;
}

} // namespace qxm
