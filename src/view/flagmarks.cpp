#include "view/flagmarks.h"

#include "document/functioncatalogue.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace flagmarks {

namespace {
constexpr int RimmedFrom = 8; // block pixels
} // namespace

bool differFromDefaults(const qx::Block& b) {
    if (qx::FunctionIndexOf({b.FunctionByte, b.Param1, b.Param2}) == 0)
        return false;
    const bool actOnDown = (b.AttributeByte & qx::attribute::ActOnDown) != 0;
    return (b.FunctionByte & 0x0F) != DefaultEventFlags || actOnDown;
}

// A quarter of the block, at least 3 pixels so that it shows at 25 %.
QRect markRect(QPoint corner, int blockPixels) {
    const int side = std::max(3, blockPixels / 4);
    return {corner.x() + blockPixels - side, corner.y(), side, side};
}

// The squares are gathered and filled in two calls, rims then insides: a painter call a
// mark would cost more than the repaint of the blocks below when the whole map is in view.
void draw(QPainter& painter, const qx::MapDocument& doc, const QRect& blocks, QPoint firstBlock,
          int blockPixels) {
    const QRect visited = blocks & QRect(0, 0, doc.MapWidth, doc.MapHeight);
    std::vector<QRect> rims;
    for (int y = visited.top(); y <= visited.bottom(); ++y)
        for (int x = visited.left(); x <= visited.right(); ++x)
            if (differFromDefaults(doc.block(x, y)))
                rims.push_back(markRect((QPoint(x, y) - firstBlock) * blockPixels, blockPixels));
    if (rims.empty())
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    // Blocks too small for the grid get a mark without its rim: a rim would leave one
    // yellow pixel and cost a second square.
    if (blockPixels >= RimmedFrom) {
        painter.setBrush(QColor(40, 20, 0));
        painter.drawRects(rims.data(), static_cast<int>(rims.size()));
        for (QRect& rim : rims)
            rim.adjust(1, 1, -1, -1);
    }
    painter.setBrush(QColor(255, 220, 0));
    painter.drawRects(rims.data(), static_cast<int>(rims.size()));
    painter.restore();
}

} // namespace flagmarks
