#pragma once

#include "document/mapdocument.h"

#include <QImage>
#include <QPoint>

#include <cstdint>

// Draws map blocks and sprite templates into an image, as the map view shows them. Used
// by the map view for its drawing area and by the command-line renderer for whole maps.
class BlockRenderer {
public:
    // Draws block (x, y) of the document with its top-left corner at `topLeft` of
    // `target`, in the layer of `toolMode` (0 icons, 1 shapes, 2 functions, 3 sprites:
    // the icons), with the red outline of foreground blocks when `highlight` is on.
    // Blocks outside the map draw nothing.
    static void paintBlock(QImage& target, QPoint topLeft, const qx::MapDocument& doc, int x,
                           int y, std::uint8_t toolMode, bool highlight);

    // Draws every sprite template with its path, map pixel (0, 0) at `origin` of `target`.
    static void drawSprites(QImage& target, QPoint origin, const qx::SpriteList& templates);

    // The whole map, 16 pixels a block, in one layer (sprites drawn over the icons for
    // layer 3).
    static QImage renderMap(const qx::MapDocument& doc, std::uint8_t toolMode, bool highlight);
};
