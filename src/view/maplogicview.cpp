/*
 * Puts tool tips, layer marks and function references over the map picture, choosing by the
 * document's current tool. Tips and marks are worked out on request from the scroll and zoom
 * passed in. References are instead handed to the picture, which keeps and paints them, so
 * updateReferences() must run again when the place, tool, pointer block or picture size changes.
 */
#include "view/maplogicview.h"

#include "document/qxrked.h"
#include "document/tool.h"
#include "view/blocktooltip.h"
#include "view/flagmarks.h"
#include "view/mappicture.h"
#include "view/pathnodes.h"
#include "view/referenceoverlay.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

constexpr int Block = ViewZoom::MapBlock;

} // namespace

void MapLogicView::showToolTip(const QHelpEvent& help, const Place& place) const {
    const QString text = toolTipAt(help.pos() - picture_.contentsRect().topLeft(), place);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help.globalPos(), text, &picture_);
}

QString MapLogicView::toolTipAt(QPoint areaPixel, const Place& place) const {
    // Over the left or top border, showToolTip() passes a negative pixel; the empty text then
    // hides the tip.
    if (!state_.doc.hasMap() || areaPixel.x() < 0 || areaPixel.y() < 0)
        return {};
    const QPoint mapPixel = place.scroll * Block + QPoint(place.zoom.toMap(areaPixel.x()),
                                                          place.zoom.toMap(areaPixel.y()));
    return QString::fromStdString(
        blockToolTip(state_.doc, qx::toolOf(state_), mapPixel.x(), mapPixel.y()));
}

void MapLogicView::paint(QPainter& painter, const QRect& shown, const Place& place) const {
    if (!state_.doc.hasMap())
        return;
    // With a side of 32, shown columns 40 to 100 meet blocks 1 to 3 past the scroll.
    const int side = place.zoom.blockPixels();
    const qx::Tool tool = qx::toolOf(state_);
    if (tool == qx::Tool::Functions) {
        // The blocks that meet the painted part, and no others.
        const QRect blocks(place.scroll + QPoint(shown.left() / side, shown.top() / side),
                           place.scroll + QPoint(shown.right() / side, shown.bottom() / side));
        flagmarks::draw(painter, state_.doc, blocks, place.scroll, side);
    } else if (tool == qx::Tool::Sprites) {
        // The scroll goes in as map pixels here, but as blocks for the flag marks.
        pathnodes::draw(painter, state_.doc.SpriteTemplates, place.scroll * Block, side, shown);
    }
}

void MapLogicView::updateReferences(const Place& place, std::optional<qx::BlockPosition> pointer) {
    if (qx::toolOf(state_) != qx::Tool::Functions) {
        // Clears shapes left from the function layer; the picture repaints nothing if it holds
        // none.
        picture_.setReferences({});
        return;
    }
    const ReferenceView view{place.scroll, place.zoom.blockPixels(), picture_.contentsRect().size(),
                             QSize(state_.doc.MapWidth, state_.doc.MapHeight)};
    picture_.setReferences(
        referenceoverlay::shapesInView(state_.doc, view, pointer, referencesShown_));
}
