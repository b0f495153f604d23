#include "document/parameterpacking.h"

#include "base/typednumber.h"
#include "document/functioncatalogue.h"

#include <cstdint>

namespace qx {

namespace {

constexpr ParameterField Placeholder[] = {{"Parameter 1:", -32768, 32767, ""}};

constexpr ParameterField Destination[] = {
    {"Destination X", 0, 255, "Destination X out of range (0 to 255)"},
    {"Destination Y", 0, 255, "Destination Y out of range (0 to 255)"},
};
constexpr ParameterField Offset[] = {
    {"X Offset (-128 to 127)", -128, 127, "X Offset out of range (-128 to 127)"},
    {"Y Offset (-128 to 127)", -128, 127, "Y Offset out of range (-128 to 127)"},
};
constexpr ParameterField Source[] = {
    {"Source X", 0, 255, "Source X out of range (0 to 255)"},
    {"Source Y", 0, 255, "Source Y out of range (0 to 255)"},
};
constexpr ParameterField Dimensions[] = {
    {"Width", 1, 256, "Width out of range (1 to 256)"},
    {"Height", 1, 256, "Height out of range (1 to 256)"},
};
constexpr ParameterField Nearby[] = {
    {"Icon X Offset", -8, 7, "X Offset out of range (-8 to 7)"},
    {"Icon Y Offset", -8, 7, "Y Offset out of range (-8 to 7)"},
    {"Icon Picture", 0, 255, "Icon Picture out of range (0 to 255)"},
};
constexpr ParameterField Uses[] = {
    {"Number of uses", 0, 255, "Number of uses out of range (0 to 255)"}};
constexpr ParameterField Message[] = {
    {"Message Index", 0, 255, "Message Index out of range (0 to 255)"}};
constexpr ParameterField Life[] = {
    {"Change in life points", -128, 127, "Parameter 1 out of range -128 to 127"}};
constexpr ParameterField Icon[] = {
    {"Icon Picture", 0, 255, "Icon Picture out of range (0 to 255)"}};
// Bits 64 and 128 of the byte are the stop flags, so the distance has only six bits.
constexpr ParameterField Distance[] = {
    {"Distance (0 to 63)", 0, 63, "Distance out of range (0 to 63)"}};
constexpr ParameterField MapNumber[] = {
    {"Map number", 0, 255, "Map number out of range (0 to 255)"}};
constexpr ParameterField Template[] = {
    {"Sprite template number", 0, 255, "Sprite template number out of range (0 to 255)"}};

std::span<const ParameterField> fieldsOf(int index) {
    if (index == 1 || index == 3)
        return Destination;
    if (index == 2)
        return Offset;
    if (index >= 4 && index <= 7)
        return Source;
    if (index == 8)
        return Dimensions;
    if (index == 9)
        return Nearby;
    if (index == 10)
        return Uses;
    if (index == 11)
        return Message;
    if (index == 12)
        return Life;
    if (index >= 13 && index <= 16)
        return Icon;
    if (index >= 17 && index <= 22)
        return Distance;
    if (index == 23)
        return MapNumber;
    if (index == 24)
        return Template;
    return Placeholder;
}

bool isCopyMove(int index) {
    return index >= 17 && index <= 22;
}

// The bytes of every row, or the message of the first row that does not fit.
Expected<std::array<std::uint8_t, 3>> storedBytes(std::span<const ParameterField> fields,
                                                  const ParameterEntry& entry) {
    std::array<std::uint8_t, 3> bytes{};
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const ParameterField& field = fields[k];
        const std::optional<std::int16_t> value = readTypedInt16(entry.texts[k]);
        if (!value || *value < field.lowest || *value > field.highest)
            return Failure{std::string(field.rangeMessage)};
        bytes[k] = static_cast<std::uint8_t>(*value - field.lowest);
    }
    return bytes;
}

FunctionCode codeOf(int index, int functionClass, const std::array<std::uint8_t, 3>& bytes,
                    const ParameterEntry& entry) {
    const auto b1 = static_cast<std::uint8_t>(functionClass * 16);
    if (index <= 8)
        return MakeFunctionCode(b1, bytes[0], bytes[1]);
    if (index == 9)
        return MakeFunctionCode(b1, static_cast<std::uint8_t>(bytes[1] * 16 + bytes[0]), bytes[2]);
    int b3 = bytes[0];
    if (isCopyMove(index))
        b3 += (entry.stopIfSolid ? 64 : 0) + (entry.stopIfIconSet ? 128 : 0);
    return MakeFunctionCode(b1, static_cast<std::uint8_t>(index - 10),
                            static_cast<std::uint8_t>(b3));
}

} // namespace

ParameterLayout parameterLayout(int index) {
    return {fieldsOf(index), isCopyMove(index)};
}

Expected<std::optional<FunctionCode>> packParameters(int index, const ParameterEntry& entry) {
    using Result = std::optional<FunctionCode>;
    if (index == 0)
        return Result(MakeFunctionCode(0, 0, 0));
    const std::optional<int> functionClass = classOfIndex(index);
    if (!functionClass)
        return Result();
    const auto bytes = storedBytes(fieldsOf(index), entry);
    if (!bytes)
        return Failure{bytes.error()};
    return Result(codeOf(index, *functionClass, *bytes, entry));
}

} // namespace qx
