#pragma once

#include "document/mapdocument.h"
#include "document/tool.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>

// The map's picture at whole scales, drawn from BlockRenderer's 16-pixels-a-block picture
// so that every scale shows the same pixel art. Enlarging makes each map pixel a
// `scale` x `scale` square (nearest neighbour). Reducing by a whole `factor` makes each
// `factor` x `factor` square of map pixels one pixel: the map pixel at offset
// (factor / 2, factor / 2) in the square, its centre (for even factors the pixel right of
// and below the centre), taken straight from the block's cell, so that a block of a
// reduction by 2 or 4 is its cell reduced and stays sharp.
//
// Pictures are Format_RGB32 unless a target is given; every pixel written is opaque.
class ScaledRender {
public:
    // Map blocks `blocks` (map coordinates) in layer `toolMode` as BlockRenderer::renderMap
    // draws them (sprites over the icons in layer 3), 16 x `scale` pixels a block, block
    // blocks.topLeft() at (0, 0). Blocks outside the map are black. `scale` >= 1.
    static QImage renderMap(const qx::MapDocument& doc, QRect blocks, qx::Tool toolMode,
                            bool highlight, int scale);
    // Draws the picture renderMap makes of `blocks` at `scale` into `target` (a 32-bit
    // image), its top-left pixel at `topLeft`, clipped to the target: the map view's
    // drawing at its zoom, so that the view and the rendered file show the same pixels.
    static void paintMap(QImage& target, QPoint topLeft, const qx::MapDocument& doc, QRect blocks,
                         qx::Tool toolMode, bool highlight, int scale);

    // Copies `sourceRect` of `source` (a 32-bit image) to `topLeft` of `target`, each pixel
    // a `scale` x `scale` square, clipped to the target.
    static void enlarge(QImage& target, QPoint topLeft, const QImage& source, QRect sourceRect,
                        int scale);

    // Map blocks `blocks` reduced by `factor`, which divides 16 (1, 2, 4, 8, 16): each
    // block a square of 16 / factor pixels, its cell reduced. A foreground block keeps its
    // red outline as a one-pixel outline of its reduced square (sampling would lose it).
    // The sprite templates of layer 3 are drawn over the blocks at the reduced size: each
    // picture reduced as a block's cell is, each path line drawn one pixel wide between
    // its ends' reduced positions (sampling would break it up or lose it).
    static QImage renderReduced(const qx::MapDocument& doc, QRect blocks, qx::Tool toolMode,
                                bool highlight, int factor);

    // Draws the pixels `pixels` of the whole map reduced by any whole `factor` (pixel
    // (x, y) shows map pixel (x * factor + factor / 2, y * factor + factor / 2), clamped to
    // the map's last pixel), pixel pixels.topLeft() at `topLeft` of `target` (a 32-bit
    // image), without the foreground outline and sprites. Pixels off the reduced map are
    // left as they are.
    static void paintReduced(QImage& target, QPoint topLeft, const qx::MapDocument& doc,
                             QRect pixels, qx::Tool toolMode, int factor);
};
