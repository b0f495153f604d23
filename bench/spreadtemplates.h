#pragma once

// Maps at the sprite list's limit: 32767 templates spread evenly over the map, each with a
// path of many nodes that wanders from its start (steps of up to two blocks each way,
// kept inside the map), so that every part of the map holds about as many path segments
// as any other. The same density on a map a little larger than the view is what the view
// shows of the largest one: drawing the same view of both should cost the same.

#include "document/mapdocument.h"
#include "largestmap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace spreadtemplates {

constexpr int MostTemplates = 32767;

// A small generator of its own, so that every run draws the same map.
class Steps {
public:
    int next(int range) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(range));
    }

private:
    std::uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

// How a path's nodes lie: wandering from the template's start, or scattered over the whole
// map, each anywhere (every segment then crosses much of the map and of the view).
enum class Paths { Wandering, Scattered };

// Templates at the density of 32767 on 255 x 255 blocks, `nodes` nodes each, on `doc`.
inline void spreadOver(qx::MapDocument& doc, int nodes, Paths paths = Paths::Wandering) {
    const int blocks = doc.MapWidth * doc.MapHeight;
    const int count = static_cast<int>(std::int64_t{MostTemplates} * blocks / (255 * 255));
    Steps steps;
    doc.SpriteTemplates.clear();
    doc.SpriteTemplates.reserve(static_cast<std::size_t>(count),
                                static_cast<std::size_t>(count) * static_cast<std::size_t>(nodes));
    std::vector<qx::PathNode> path(static_cast<std::size_t>(nodes));
    for (int t = 0; t < count; ++t) {
        // Starts every blocks / count blocks, in reading order.
        const int at = static_cast<int>(std::int64_t{t} * blocks / count);
        int x = at % doc.MapWidth;
        int y = at / doc.MapWidth;
        const qx::SpriteRecord record{2, static_cast<std::int16_t>(16 * x),
                                      static_cast<std::int16_t>(16 * y), true, 0};
        for (qx::PathNode& node : path) {
            if (paths == Paths::Scattered) {
                x = steps.next(doc.MapWidth);
                y = steps.next(doc.MapHeight);
            } else {
                x = std::clamp(x + steps.next(5) - 2, 0, doc.MapWidth - 1);
                y = std::clamp(y + steps.next(5) - 2, 0, doc.MapHeight - 1);
            }
            node = {static_cast<std::int16_t>(16 * x), static_cast<std::int16_t>(16 * y)};
        }
        doc.SpriteTemplates.append(record, path);
    }
}

// The largest map with 32767 templates of `nodes` nodes.
inline qx::MapDocument largestWithTemplates(int nodes, Paths paths = Paths::Wandering) {
    qx::MapDocument doc = largestMap();
    spreadOver(doc, nodes, paths);
    return doc;
}

// A map of `width` x `height` blocks, its blocks as the largest map's, with templates at
// the same density.
inline qx::MapDocument smallWithTemplates(int width, int height, int nodes,
                                          Paths paths = Paths::Wandering) {
    const qx::MapDocument largest = largestMap();
    qx::MapDocument doc;
    doc.makeNewMap(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            doc.block(x, y) = largest.block(x, y);
    spreadOver(doc, nodes, paths);
    return doc;
}

} // namespace spreadtemplates
