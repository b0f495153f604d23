#pragma once

// The largest map a designer makes: 255 x 255 blocks, 256 messages of 1000 characters and
// 1000 templates with paths.

#include "document/mapdocument.h"

#include <string>
#include <vector>

inline qx::MapDocument largestMap() {
    qx::MapDocument d;
    d.makeNewMap(255, 255);
    for (std::size_t i = 0; i < d.blocks.size(); ++i) {
        qx::Block& b = d.blocks[i];
        b.icon = static_cast<std::uint8_t>(i % 160);
        b.AttributeByte = static_cast<std::uint8_t>(i * 3);
        b.FunctionByte = static_cast<std::uint8_t>(i * 7);
        b.Param1 = static_cast<std::uint8_t>(i * 11);
        b.Param2 = static_cast<std::uint8_t>(i * 13);
    }
    const std::string message(1000, 'm');
    for (int i = 0; i < qx::MessageCount; ++i)
        d.MessageTable.set(i, message);
    for (int t = 0; t < 1000; ++t) {
        const qx::SpriteRecord r{2, static_cast<std::int16_t>(16 * (t % 255)),
                                 static_cast<std::int16_t>(16 * (t / 255)), true, 0};
        std::vector<qx::PathNode> path;
        for (int n = 0; n < 10; ++n)
            path.push_back(
                {static_cast<std::int16_t>(16 * n), static_cast<std::int16_t>(16 * t % 4000)});
        d.SpriteTemplates.append(r, path);
    }
    for (std::size_t i = 0; i < 100; ++i)
        d.ActiveSprites.append(d.SpriteTemplates[i], d.SpriteTemplates.nodes(i));
    return d;
}
