#include "view/mapdrawing.h"

#include "document/tool.h"
#include "render/blockrenderer.h"
#include "render/scaledrender.h"
#include "view/mappicture.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr int Block = BlockRenderer::BlockSize;

} // namespace

bool MapDrawing::templatesOverBlocks() const {
    return qx::toolOf(state_) == qx::Tool::Sprites && zoom_.isUnit();
}

void MapDrawing::drawAll(QPoint scroll) {
    // Every pixel is drawn anew, so the image's ring offset goes back to 0.
    picture_.resetRingOffset();
    QImage& image = picture_.image();
    const QSize covered(
        std::clamp(state_.doc.MapWidth - scroll.x(), 0, int{state_.ViewWidth}) * blockPixels(),
        std::clamp(state_.doc.MapHeight - scroll.y(), 0, int{state_.ViewHeight}) * blockPixels());
    // Only a picture that is not yet laid out has room that no block covers.
    if (covered != image.size() && !image.isNull())
        image.fill(Qt::black);
    drawBlocks(viewBlocks(scroll), scroll);
    // The whole image is shown below, so the templates' own boxes are not collected.
    staleTemplates_ = QRegion();
    // Away from 100 % the blocks were drawn with the templates over them.
    if (templatesOverBlocks()) {
        const qx::SpriteList& templates = state_.doc.SpriteTemplates;
        syncIndex(templates);
        templateIndex_.draw(image, -Block * scroll, image.rect(), templates);
    }
    shown_ = image.rect();
    showChanges();
}

void MapDrawing::drawChangedBlocks(const QRect& blocks, QPoint scroll) {
    const QRect pixels = drawBlocks(blocks, scroll);
    if (templatesOverBlocks()) {
        // The blocks were drawn over the templates there: they are drawn again, as a full
        // repaint draws them, over the blocks.
        staleTemplates_ |= pixels;
        drawTemplates(scroll);
    }
}

void MapDrawing::drawUncovered(QPoint from, QPoint to) {
    const bool sprites = templatesOverBlocks();
    staleTemplates_.translate((from - to) * blockPixels());
    if (sprites && from != to)
        drawTemplates(to);
    // The templates are drawn over each strip only, as the moved pixels show them already.
    for (const Qt::Orientation along : {Qt::Horizontal, Qt::Vertical}) {
        const QRect strip = drawStrip(along, from, to);
        if (sprites)
            drawTemplatesIn(strip, to);
    }
}

// Back, the strip runs from the new first line to the old one; forward, from the old last
// line to the new one. None when the scroll did not move along `along`.
QRect MapDrawing::drawStrip(Qt::Orientation along, QPoint from, QPoint to) {
    const bool columns = along == Qt::Horizontal;
    const int before = columns ? from.x() : from.y();
    const int after = columns ? to.x() : to.y();
    if (before == after)
        return {};
    const int shown = columns ? state_.ViewWidth : state_.ViewHeight;
    const int first = after < before ? after : before + shown - 1;
    const int last = after < before ? before : after + shown - 1;
    const QRect view = viewBlocks(to);
    return drawBlocks(columns ? QRect(first, view.top(), last - first + 1, view.height())
                              : QRect(view.left(), first, view.width(), last - first + 1),
                      to);
}

QRect MapDrawing::viewBlocks(QPoint scroll) const {
    return {scroll, QSize(state_.ViewWidth, state_.ViewHeight)};
}

// The blocks of `blocks` that the view shows, the view's top-left block at `scroll`; the
// same pixels as drawBlock for each, with the image's pixels fetched once for all of them.
QRect MapDrawing::drawBlocks(QRect blocks, QPoint scroll) {
    const QRect drawn =
        blocks & viewBlocks(scroll) & QRect(0, 0, state_.doc.MapWidth, state_.doc.MapHeight);
    if (drawn.isEmpty())
        return {};
    if (!zoom_.isUnit())
        return drawZoomedBlocks(drawn, scroll);
    const QPoint topLeft = (drawn.topLeft() - scroll) * Block;
    const QRect pixels(topLeft, drawn.size() * Block);
    // Each piece of the image, as its ring offset splits it, draws the blocks in it.
    picture_.drawInView(pixels, [&](QImage& piece, QPoint offset) {
        const QRect inPiece = (pixels & QRect(offset, piece.size())).translated(-topLeft);
        // Whole blocks, counted from the first drawn one (QPoint's division rounds).
        const QRect blocksInPiece(
            drawn.topLeft() + QPoint(inPiece.left() / Block, inPiece.top() / Block),
            drawn.topLeft() + QPoint(inPiece.right() / Block, inPiece.bottom() / Block));
        BlockRenderer::paintBlocks(
            piece, topLeft + (blocksInPiece.topLeft() - drawn.topLeft()) * Block - offset,
            state_.doc, blocksInPiece, qx::toolOf(state_), state_.options.highlightForeground);
    });
    shown_ |= pixels;
    return pixels;
}

// Blocks inside the view and the map, drawn at the zoom: above 100 % as the renderer
// enlarges the map, below as it reduces it, the templates over them with the sprite tool.
QRect MapDrawing::drawZoomedBlocks(QRect drawn, QPoint scroll) {
    const int side = blockPixels();
    const QPoint topLeft = (drawn.topLeft() - scroll) * side;
    const QRect pixels(topLeft, drawn.size() * side);
    const bool highlight = state_.options.highlightForeground;
    if (zoom_.scale() > 1) {
        picture_.drawInView(pixels, [&](QImage& piece, QPoint offset) {
            ScaledRender::paintMap(piece, topLeft - offset, state_.doc, drawn, qx::toolOf(state_),
                                   highlight, zoom_.scale());
        });
    } else {
        const QImage reduced = ScaledRender::renderReduced(state_.doc, drawn, qx::toolOf(state_),
                                                           highlight, zoom_.reduction());
        picture_.drawInView(pixels, [&](QImage& piece, QPoint offset) {
            BlockRenderer::copyPicture(piece, topLeft - offset, reduced, reduced.rect());
        });
    }
    shown_ |= pixels;
    return pixels;
}

void MapDrawing::drawBlock(int x, int y, QPoint scroll, bool withSprites) {
    const int vx = x - scroll.x();
    const int vy = y - scroll.y();
    const bool sprites = qx::toolOf(state_) == qx::Tool::Sprites;
    if (vx < 0 || vx >= state_.ViewWidth || vy < 0 || vy >= state_.ViewHeight ||
        !state_.doc.contains(x, y)) {
        // A node placed out of view (a drag past the view's edge) still has a path that
        // may cross the view.
        if (withSprites && sprites)
            drawTemplates(scroll);
        return;
    }
    if (!zoom_.isUnit()) {
        // The block is drawn with the templates over it; a template placed on it may
        // reach anywhere in the view.
        if (withSprites && sprites)
            drawTemplates(scroll);
        else
            drawBlocks(QRect(x, y, 1, 1), scroll);
        return;
    }
    const QRect pixels(vx * Block, vy * Block, Block, Block);
    const qx::Block& block = state_.doc.block(x, y);
    bool drawn = false;
    picture_.drawInView(pixels, [&](QImage& piece, QPoint offset) {
        drawn = BlockRenderer::drawBlockPicture(piece, pixels.topLeft() - offset, block,
                                                qx::toolOf(state_));
    });
    // With the sprite tool an edited block shows the templates at once; its foreground
    // mark then lies over them.
    if (sprites) {
        staleTemplates_ |= pixels;
        if (withSprites)
            drawTemplates(scroll);
    }
    if (drawn && state_.options.highlightForeground && block.foreground()) {
        picture_.drawInView(pixels, [&](QImage& piece, QPoint offset) {
            BlockRenderer::drawForegroundMark(piece, pixels.topLeft() - offset);
        });
        if (sprites)
            staleTemplates_ |= pixels;
    }
    shown_ |= pixels;
}

void MapDrawing::drawTemplatesIn(const QRect& area, QPoint scroll) {
    const QRect drawn = area & picture_.image().rect();
    if (drawn.isEmpty())
        return;
    const qx::SpriteList& templates = state_.doc.SpriteTemplates;
    const QPoint origin = -Block * scroll;
    picture_.drawInView(drawn, [&](QImage& piece, QPoint offset) {
        templateIndex_.draw(piece, origin - offset, drawn.translated(-offset), templates);
    });
    shownTemplates_ |= drawn;
}

// Drawing the templates again over pixels that show them changes nothing, so only what
// was added to them since, and the stale pixels, are drawn. Anything else that changed
// in the list (the index is then rebuilt) draws every template over the whole area.
void MapDrawing::drawTemplates(QPoint scroll) {
    if (!zoom_.isUnit()) {
        // Blocks and templates are drawn together away from 100 %.
        drawBlocks(viewBlocks(scroll), scroll);
        return;
    }
    const qx::SpriteList& templates = state_.doc.SpriteTemplates;
    const std::uint32_t firstNew = syncIndex(templates);
    const QRegion stale = std::exchange(staleTemplates_, QRegion());
    for (const QRect& rect : stale)
        drawTemplatesIn(rect, scroll);
    if (firstNew >= templateIndex_.itemCount())
        return;
    const QRect area = picture_.image().rect();
    if (firstNew == 0) {
        drawTemplatesIn(area, scroll);
        return;
    }
    // What was added lies after every other item: drawn over the rest, where it lies.
    const QPoint origin = -Block * scroll;
    picture_.drawInView(area, [&](QImage& piece, QPoint offset) {
        templateIndex_.draw(piece, origin - offset, piece.rect(), templates, firstNew);
    });
    for (const QRect& bounds : templateIndex_.itemBounds(templates, firstNew))
        if (const QRect shown = bounds.translated(origin) & area; !shown.isEmpty())
            shownTemplates_ |= shown;
}

void MapDrawing::showChanges() {
    picture_.showImageRect(shown_);
    for (const QRect& rect : shownTemplates_)
        picture_.showImageRect(rect);
    shown_ = QRect();
    shownTemplates_ = QRegion();
}

void MapDrawing::prepareTemplates() {
    if (templatesOverBlocks() || state_.doc.SpriteTemplates.size() == 0)
        return;
    // The old map's index is of no more use: freed now rather than at the switch.
    templateIndex_ = SpriteIndex();
    // Any build still running finishes before the next starts; its result is dropped.
    pendingStamp_ = state_.doc.SpriteTemplates.layoutStamp();
    pendingIndex_ = std::async(std::launch::async, [copy = state_.doc.SpriteTemplates] {
        SpriteIndex index;
        index.sync(copy);
        return index;
    });
}

std::uint32_t MapDrawing::syncIndex(const qx::SpriteList& templates) {
    if (pendingIndex_.valid()) {
        templateIndex_ = pendingIndex_.get();
        // It holds the list as it was at the copy: sync replays what changed since, or
        // builds anew when the list no longer remembers it.
        templateIndex_.followFrom(pendingStamp_);
    }
    return templateIndex_.sync(templates);
}
