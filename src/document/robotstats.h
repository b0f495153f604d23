#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qx {

// The robot's starting statistics: 23 signed 16-bit fields in file order.
struct RobotStats {
    static constexpr int FieldCount = 23;
    enum Field {
        X,
        Y,
        XVel,
        YVel,
        Reserved,
        Red,
        Green,
        Blue,
        Black,
        AllKeys,
        Wrench,
        Bombs,
        Fuel,
        Gold,
        Energy,
        Magnet,
        Swords,
        Lives,
        Power,
        MaxPower,
        Equipment,
        SaveX,
        SaveY
    };
    static constexpr std::array<std::string_view, FieldCount> FieldNames = {
        "X",      "Y",       "XVel",   "YVel",     "Reserved",  "Red",   "Green",  "Blue",
        "Black",  "AllKeys", "Wrench", "Bombs",    "Fuel",      "Gold",  "Energy", "Magnet",
        "Swords", "Lives",   "Power",  "MaxPower", "Equipment", "SaveX", "SaveY"};

    // Equipment bits.
    static constexpr std::int16_t PickAxe = 1;
    static constexpr std::int16_t Gun = 2;
    static constexpr std::int16_t JetPack = 4;

    std::array<std::int16_t, FieldCount> fields{};

    std::int16_t& operator[](Field f) { return fields[f]; }
    std::int16_t operator[](Field f) const { return fields[f]; }

    friend bool operator==(const RobotStats&, const RobotStats&) = default;
};

} // namespace qx
