#include "document/qxrked.h"

#include "document/dirtyflags.h"

#include <utility>

namespace qx {

std::optional<std::string> discardChangesText(std::uint16_t dirtyFlags) {
    if (dirtyFlags == 0)
        return std::nullopt;
    static constexpr std::pair<std::uint16_t, const char*> Parts[] = {
        {dirty::IconMap, "Icon map"},    {dirty::BlockShapes, "Block shapes"},
        {dirty::Functions, "Functions"}, {dirty::Sprites, "Sprites"},
        {dirty::Messages, "Messages"},   {dirty::RobotStatistics, "Robot statistics"}};
    std::string list;
    for (const auto& [bit, name] : Parts)
        if (dirtyFlags & bit)
            list += std::string("\r") + name;
    return "Changes have been made to the following items:" + list +
           "\rDo you wish you continue without saving?";
}

Position centerFormPosition(double screenWidth, double screenHeight, double windowWidth,
                            double windowHeight) {
    return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
}

} // namespace qx
