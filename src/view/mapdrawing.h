#pragma once

#include "document/qxrked.h"
#include "render/spriteindex.h"
#include "view/viewzoom.h"

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <future>

class MapPicture;

// Everything the map view draws into its picture's image, and what of it goes to the
// screen: blocks at 100 % and at every zoom, the sprite templates over them through the
// sprite index, and the pixels where the templates must be drawn again. Each routine
// takes the scroll values it draws at (the map block shown at the drawing area's top left
// corner); what was drawn is collected and put on screen by showChanges().
class MapDrawing {
public:
    MapDrawing(MapPicture& picture, const qx::Qxrked& state) : picture_(picture), state_(state) {}

    void setZoom(ViewZoom zoom) { zoom_ = zoom; }

    // Every visible block, and the templates in the sprite layer; all of it is shown.
    void drawAll(QPoint scroll);
    // Map block (x, y) where the view shows it; with the sprite tool also every template,
    // when `withSprites`.
    void drawBlock(int x, int y, QPoint scroll, bool withSprites);
    // A rectangle of blocks that changed, with the templates over them in the sprite layer.
    void drawChangedBlocks(const QRect& blocks, QPoint scroll);
    // After the image was moved from the scroll values `from` to `to`: the strips that the
    // move uncovered, each with the line of blocks at the old edge, and the templates.
    void drawUncovered(QPoint from, QPoint to);
    // Puts on screen what was drawn since the last call.
    void showChanges();
    // A new map was opened: outside the sprite layer the sprite index is built in the
    // background from a copy of the templates, so that the first switch to the layer finds
    // it ready instead of building it for the whole map then.
    void prepareTemplates();

private:
    // The sprite layer drawn over the blocks, as at 100 %; at other zooms the blocks are
    // drawn with the templates over them.
    bool templatesOverBlocks() const;
    int blockPixels() const { return zoom_.blockPixels(); }
    QRect viewBlocks(QPoint scroll) const;
    // Each returns the drawing-area pixels it drew.
    QRect drawBlocks(QRect blocks, QPoint scroll);
    QRect drawZoomedBlocks(QRect drawn, QPoint scroll);
    // The columns (along Qt::Horizontal) or rows that a scroll from `from` to `to`
    // uncovered, with the line of blocks at the old edge.
    QRect drawStrip(Qt::Orientation along, QPoint from, QPoint to);
    // The templates' pixels in one rectangle of the drawing area over what it holds (the
    // index brought up to date before); and, bringing the index up to date, what the
    // templates added since they were last drawn, wherever it lies, together with the
    // stale pixels.
    void drawTemplatesIn(const QRect& area, QPoint scroll);
    void drawTemplates(QPoint scroll);
    // templateIndex_.sync(templates), taking over the index built in the background first.
    std::uint32_t syncIndex(const qx::SpriteList& templates);

    MapPicture& picture_;
    const qx::Qxrked& state_;
    ViewZoom zoom_;
    // What the next showChanges() puts on screen: the blocks drawn as one bounding box, as
    // blocks are drawn in runs, and each template's own box, as templates lie scattered.
    QRect shown_;
    QRegion shownTemplates_;
    SpriteIndex templateIndex_;
    // The index being built from a copy of the templates as they were at layout stamp
    // pendingStamp_; valid until taken over.
    std::future<SpriteIndex> pendingIndex_;
    std::uint64_t pendingStamp_ = 0;
    // Drawing-area pixels of the sprite layer where the templates are not shown as drawn
    // over the blocks (a block drawn again without them, a foreground mark over them):
    // the next drawing of the templates draws them there again.
    QRegion staleTemplates_;
};
