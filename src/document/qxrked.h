#pragma once

#include "document/editoptions.h"
#include "document/functioncode.h"
#include "document/mapdocument.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qx {

namespace tool {
constexpr std::uint8_t Icons = 0;
constexpr std::uint8_t Shapes = 1;
constexpr std::uint8_t Functions = 2;
constexpr std::uint8_t Sprites = 3;
} // namespace tool

// The editor's one shared state: the map document and the editing state that every
// window reads. One object lives for the whole run, in the editor's document, which is
// the only code that writes it; the edit commands write it when the document applies them.
struct Qxrked {
    MapDocument doc;

    std::uint8_t ToolMode = tool::Icons;
    std::uint8_t CurrentItem = 0;
    std::optional<FunctionCode> CurrentFunctionCode; // empty until a function is chosen
    std::int16_t EditingTemplate = -1;
    std::array<std::uint8_t, 160> DefaultShapes{}; // filled when the map view loads
    std::uint8_t ViewWidth = 0;
    std::uint8_t ViewHeight = 0;
    EditOptions options;

    bool placingPath() const { return EditingTemplate >= 0; }
};

// The program's title, which captions every message box that names no caption of its own.
inline constexpr const char* ProgramTitle = "Quarrix PC Map Editor";
// Version 1.1.0 compared as major x 1000 + minor x 100 + revision.
constexpr int ProgramVersionMajor = 1;
constexpr int ProgramVersionMinor = 1;
constexpr int ProgramVersionRevision = 0;
constexpr int ProgramVersionNumber =
    ProgramVersionMajor * 1000 + ProgramVersionMinor * 100 + ProgramVersionRevision;

// The text that asks before unsaved changes are dropped, or nullopt when DirtyFlags is 0
// and nothing needs asking. Lines are separated by a carriage return alone.
std::optional<std::string> discardChangesText(std::uint16_t dirtyFlags);

struct Position {
    double left = 0;
    double top = 0;
};
// Where a window of the given size stands centred on a screen of the given size; the
// units are the caller's, fractions kept.
Position centerFormPosition(double screenWidth, double screenHeight, double windowWidth,
                            double windowHeight);

} // namespace qx
