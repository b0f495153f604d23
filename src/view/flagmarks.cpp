#include "view/flagmarks.h"

#include "document/functioncatalogue.h"
#include "view/markpixels.h"

#include <QPainter>
#include <algorithm>
#include <optional>
#include <vector>

namespace flagmarks {

namespace {
constexpr int RimmedFrom = 8; // block pixels
constexpr QRgb Rim = qRgb(40, 20, 0);
constexpr QRgb Inside = qRgb(255, 220, 0);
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

namespace {

// The blocks in view and their marks' squares in painter pixels.
struct Grid {
    const qx::MapDocument& doc;
    QRect visited;
    QPoint firstBlock;
    int blockPixels;

    QRect markOf(int x, int y) const {
        return markRect((QPoint(x, y) - firstBlock) * blockPixels, blockPixels);
    }
    // Blocks too small for the grid get a mark without its rim: a rim would leave one
    // yellow pixel.
    bool rimmed() const { return blockPixels >= RimmedFrom; }
    // Each block's mark lies at the same place in it: the top left block's and the bottom
    // right one's bound them all.
    QRect bounds() const {
        return markOf(visited.left(), visited.top()) | markOf(visited.right(), visited.bottom());
    }
    bool anyMarked() const {
        for (int y = visited.top(); y <= visited.bottom(); ++y) {
            const qx::Block* row = &doc.block(visited.left(), y);
            if (std::any_of(row, row + visited.width(), differFromDefaults))
                return true;
        }
        return false;
    }
    std::vector<QRect> marks() const {
        std::vector<QRect> squares;
        for (int y = visited.top(); y <= visited.bottom(); ++y)
            for (int x = visited.left(); x <= visited.right(); ++x)
                if (differFromDefaults(doc.block(x, y)))
                    squares.push_back(markOf(x, y));
        return squares;
    }
};

// The marks of the blocks whose marks meet the band: each band goes through its own rows
// of blocks, so that the bands share the pass over the map too.
void fillBand(const MarkPixels::Band& band, const Grid& grid, const MarkPixels& pixels) {
    const QRect& visited = grid.visited;
    int left = visited.right() + 1;
    int right = visited.left() - 1;
    for (int x = visited.left(); x <= visited.right(); ++x) {
        const QRect mark = pixels.toDevice(grid.markOf(x, visited.top()));
        if (mark.right() >= band.rect.left() && mark.left() <= band.rect.right()) {
            left = std::min(left, x);
            right = x;
        }
    }
    for (int y = visited.top(); y <= visited.bottom(); ++y) {
        const QRect rowMark = pixels.toDevice(grid.markOf(visited.left(), y));
        if (rowMark.bottom() < band.rect.top() || rowMark.top() > band.rect.bottom())
            continue;
        const qx::Block* row = &grid.doc.block(0, y);
        for (int x = left; x <= right; ++x) {
            if (!differFromDefaults(row[x]))
                continue;
            const QRect mark = grid.markOf(x, y);
            if (grid.rimmed()) {
                band.fill(pixels.toDevice(mark), Rim);
                band.fill(pixels.toDevice(mark.adjusted(1, 1, -1, -1)), Inside);
            } else {
                band.fill(pixels.toDevice(mark), Inside);
            }
        }
    }
}

// The squares in two painter calls, rims then insides, for a painter whose device pixels
// the marks cannot be written to.
void drawWithPainter(QPainter& painter, const Grid& grid) {
    std::vector<QRect> squares = grid.marks();
    painter.save();
    painter.setPen(Qt::NoPen);
    if (grid.rimmed()) {
        painter.setBrush(QColor(Rim));
        painter.drawRects(squares.data(), static_cast<int>(squares.size()));
        for (QRect& square : squares)
            square.adjust(1, 1, -1, -1);
    }
    painter.setBrush(QColor(Inside));
    painter.drawRects(squares.data(), static_cast<int>(squares.size()));
    painter.restore();
}

} // namespace

// The squares written as pixels: a painter call a mark, or the painter's fill of each of
// thousands of them, would cost more than the repaint of the blocks below when the whole
// map is in view.
void draw(QPainter& painter, const qx::MapDocument& doc, const QRect& blocks, QPoint firstBlock,
          int blockPixels) {
    const Grid grid{doc, blocks & QRect(0, 0, doc.MapWidth, doc.MapHeight), firstBlock,
                    blockPixels};
    if (grid.visited.isEmpty() || !grid.anyMarked())
        return;
    if (const std::optional<MarkPixels> pixels = MarkPixels::of(painter)) {
        const auto blockCount = static_cast<std::size_t>(grid.visited.width()) *
                                static_cast<std::size_t>(grid.visited.height());
        pixels->draw(painter, grid.bounds(), blockCount,
                     [&](const MarkPixels::Band& band) { fillBand(band, grid, *pixels); });
    } else {
        drawWithPainter(painter, grid);
    }
}

} // namespace flagmarks
