#pragma once

#include "document/mapdocument.h"
#include "document/tool.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <cstdint>

// Draws map blocks and sprite templates into an image, as the map view shows them. Used
// by the map view for its drawing area and by the command-line renderer for whole maps,
// so both give the same pixels.
//
// Targets are 32-bit images (Format_RGB32 or one of the ARGB32 formats); every pixel
// written is opaque. Pictures are copied as they are, without blending; a pixel of the
// artwork that is not opaque comes out as it would over black.
class BlockRenderer {
public:
    // Draws block (x, y) of the document with its top-left corner at `topLeft` of
    // `target`, in the layer of `toolMode` (the sprite tool's is the icons), with the red
    // outline of foreground blocks when `highlight` is on.
    // Blocks outside the map draw nothing.
    static void paintBlock(QImage& target, QPoint topLeft, const qx::MapDocument& doc, int x, int y,
                           qx::Tool toolMode, bool highlight);

    // Draws the map blocks `blocks` (map coordinates; those outside the map draw nothing)
    // as paintBlock would, block blocks.topLeft() at `topLeft` of `target`. Drawing many
    // blocks in one call fetches the pixels and the cells once instead of per block.
    static void paintBlocks(QImage& target, QPoint topLeft, const qx::MapDocument& doc,
                            QRect blocks, qx::Tool toolMode, bool highlight);

    // Draws every sprite template with its path, map pixel (0, 0) at `origin` of `target`.
    static void drawSprites(QImage& target, QPoint origin, const qx::SpriteList& templates);
    // The picture a template of `kind` shows: the image and the part of it copied.
    struct SpritePicture {
        const QImage* image;
        QRect rect;
    };
    static SpritePicture spritePicture(std::uint8_t kind);
    // The picture block `block` shows in layer `toolMode`, without the foreground mark:
    // a 16 x 16 part of an opaque Format_RGB32 image (the artwork as it shows over black).
    // No image when the layer draws nothing.
    static SpritePicture opaqueBlockPicture(const qx::Block& block, qx::Tool toolMode);
    // Every pixel drawSprites may draw for one template: its picture and its path.
    static QRect spriteBounds(QPoint origin, const qx::SpriteRecord& sprite,
                              std::span<const qx::PathNode> path);

    // The whole map, 16 pixels a block, in one layer (sprites drawn over the icons for
    // layer 3).
    static QImage renderMap(const qx::MapDocument& doc, qx::Tool toolMode, bool highlight);

    // The two halves of paintBlock, for the map view's sprite tool, which draws the
    // templates between them. drawBlockPicture returns false when the layer draws nothing.
    static bool drawBlockPicture(QImage& target, QPoint topLeft, const qx::Block& block,
                                 qx::Tool toolMode);
    // The foreground mark: a one-pixel square outline of the 16 x 16 block, red combined
    // by exclusive or, so that drawing it twice removes it.
    static void drawForegroundMark(QImage& target, QPoint topLeft);

    // Copies `source` (the part `sourceRect`) to `topLeft` of `target`, clipped to the
    // target.
    static void copyPicture(QImage& target, QPoint topLeft, const QImage& source, QRect sourceRect);
    // A one-pixel line with both ends, clipped to the target.
    static void drawLine(QImage& target, QPoint from, QPoint to, QRgb colour);

    static constexpr int BlockSize = 16;
    static constexpr QRgb ForegroundXor = 0x00FF0000;
    static constexpr QRgb PathColour = 0xFFFFFFFF;
};
