#include "view/flagmarks.h"

#include "document/functioncatalogue.h"

#include <QPainter>
#include <algorithm>

namespace flagmarks {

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

void draw(QPainter& painter, const qx::MapDocument& doc, const QRect& blocks, QPoint firstBlock,
          int blockPixels) {
    const QRect visited = blocks & QRect(0, 0, doc.MapWidth, doc.MapHeight);
    for (int y = visited.top(); y <= visited.bottom(); ++y)
        for (int x = visited.left(); x <= visited.right(); ++x) {
            if (!differFromDefaults(doc.block(x, y)))
                continue;
            const QRect mark = markRect((QPoint(x, y) - firstBlock) * blockPixels, blockPixels);
            painter.fillRect(mark, QColor(40, 20, 0));
            painter.fillRect(mark.adjusted(1, 1, -1, -1), QColor(255, 220, 0));
        }
}

} // namespace flagmarks
