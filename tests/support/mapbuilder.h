#pragma once

// Small helpers that build documents and raw map-file bytes for the core tests.

#include "document/mapdocument.h"
#include "support/spritewithpath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::test {

using Bytes = std::vector<std::uint8_t>;

inline void put(Bytes& b, std::string_view text) {
    b.insert(b.end(), text.begin(), text.end());
}
inline void put8(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v));
}
inline void put16(Bytes& b, int v) {
    put8(b, v & 0xFF);
    put8(b, (v >> 8) & 0xFF);
}
inline void put32(Bytes& b, std::int64_t v) {
    for (int i = 0; i < 4; ++i)
        put8(b, static_cast<int>((v >> (8 * i)) & 0xFF));
}

// A chunk frame with the given payload and a length field that tells the truth unless
// `length` is given.
inline void putChunk(Bytes& b, std::string_view tag, const Bytes& payload,
                     std::optional<std::int64_t> length = std::nullopt) {
    put(b, tag);
    put32(b, length.value_or(static_cast<std::int64_t>(payload.size())));
    b.insert(b.end(), payload.begin(), payload.end());
}

inline Bytes header(std::string_view version = "0001") {
    Bytes b;
    put(b, "QXRK");
    put(b, version);
    return b;
}

inline Bytes tmapPayload(int width, int height, int fill = 0) {
    Bytes p;
    put8(p, width);
    put8(p, height);
    for (int i = 0; i < width * height * 5; ++i)
        put8(p, fill ? (i * 7 + fill) & 0xFF : 0);
    return p;
}

inline Bytes emptyMessagesPayload() {
    return Bytes(512, 0);
}

// An editor-made document of some variety: blocks, messages, paths with and without
// storage, robot statistics.
inline MapDocument sampleDocument(int width = 23, int height = 21) {
    MapDocument d;
    d.resizeLayers(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Block& b = d.block(x, y);
            b.icon = static_cast<std::uint8_t>((x * 3 + y) % 160);
            b.AttributeByte = static_cast<std::uint8_t>((x + y) * 2 % 32);
            b.FunctionByte = static_cast<std::uint8_t>(x * 16 + y % 16);
            b.Param1 = static_cast<std::uint8_t>(x);
            b.Param2 = static_cast<std::uint8_t>(y);
        }
    d.MessageTable.set(0, "Welcome");
    d.MessageTable.set(7, "Find the key");
    d.MessageTable.set(255, std::string_view("caf\xE9 \x80", 6));
    const SpriteWithPath blob{{1, 80, 48, false, 0}, {}};
    const SpriteWithPath platform{{2, 16, 32, true, 0}, {{32, 32}, {48, 32}, {48, 0}}};
    const SpriteWithPath openPath{{10, 0, 0, false, 0}, {}};
    d.SpriteTemplates = spriteList({blob, platform, openPath});
    d.ActiveSprites = spriteList({platform});
    for (int i = 0; i < RobotStats::FieldCount; ++i)
        d.RobotStats.fields[i] = static_cast<std::int16_t>(i * 1000 - 9000);
    return d;
}

} // namespace qx::test
