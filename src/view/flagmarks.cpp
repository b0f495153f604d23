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

// The marks of the blocks in view, row by row, top to bottom: their squares in painter
// pixels, each as wide as the others.
struct Marks {
    std::vector<QRect> squares;
    QRect bounds;
    // Blocks too small for the grid get a mark without its rim: a rim would leave one
    // yellow pixel.
    bool rimmed;
};

Marks gather(const qx::MapDocument& doc, const QRect& blocks, QPoint firstBlock, int blockPixels) {
    Marks marks{{}, {}, blockPixels >= RimmedFrom};
    const QRect visited = blocks & QRect(0, 0, doc.MapWidth, doc.MapHeight);
    for (int y = visited.top(); y <= visited.bottom(); ++y)
        for (int x = visited.left(); x <= visited.right(); ++x)
            if (differFromDefaults(doc.block(x, y)))
                marks.squares.push_back(
                    markRect((QPoint(x, y) - firstBlock) * blockPixels, blockPixels));
    if (!marks.squares.empty()) {
        // Row by row: the first square lies in the top row, the last in the bottom one.
        int left = marks.squares.front().left();
        int right = left;
        for (const QRect& square : marks.squares) {
            left = std::min(left, square.left());
            right = std::max(right, square.right());
        }
        marks.bounds = QRect(QPoint(left, marks.squares.front().top()),
                             QPoint(right, marks.squares.back().bottom()));
    }
    return marks;
}

// The marks that meet the band's rows, found by halving: a band of the eight needs an
// eighth of them.
void fillBand(const MarkPixels::Band& band, const Marks& marks, const MarkPixels& pixels) {
    const auto meetsOrBelow = [&](const QRect& square) {
        return pixels.toDevice(square).bottom() >= band.rect.top();
    };
    auto square = std::partition_point(marks.squares.begin(), marks.squares.end(),
                                       [&](const QRect& s) { return !meetsOrBelow(s); });
    for (; square != marks.squares.end(); ++square) {
        const QRect device = pixels.toDevice(*square);
        if (device.top() > band.rect.bottom())
            break;
        if (marks.rimmed) {
            band.fill(device, Rim);
            band.fill(pixels.toDevice(square->adjusted(1, 1, -1, -1)), Inside);
        } else {
            band.fill(device, Inside);
        }
    }
}

// The squares in two painter calls, rims then insides, for a painter whose device pixels
// the marks cannot be written to.
void drawWithPainter(QPainter& painter, const Marks& marks) {
    std::vector<QRect> squares = marks.squares;
    painter.save();
    painter.setPen(Qt::NoPen);
    if (marks.rimmed) {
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
    const Marks marks = gather(doc, blocks, firstBlock, blockPixels);
    if (marks.squares.empty())
        return;
    if (const std::optional<MarkPixels> pixels = MarkPixels::of(painter))
        pixels->draw(painter, marks.bounds, marks.squares.size(),
                     [&](const MarkPixels::Band& band) { fillBand(band, marks, *pixels); });
    else
        drawWithPainter(painter, marks);
}

} // namespace flagmarks
