#include "view/referenceoverlay.h"

#include "document/mapdocument.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace referenceoverlay {

QRgb colourOf(ReferenceColour colour) {
    switch (colour) {
    case ReferenceColour::Teleport:
        return qRgb(0, 255, 255); // cyan
    case ReferenceColour::CopyIcon:
        return qRgb(255, 255, 0); // yellow
    case ReferenceColour::Nearby:
        return qRgb(0, 255, 0); // green
    case ReferenceColour::Area:
        return qRgb(255, 160, 0); // orange
    case ReferenceColour::Move:
        return qRgb(255, 0, 255); // magenta
    case ReferenceColour::Outside:
        break;
    }
    return qRgb(255, 0, 0); // red
}

ReferenceShapes shapesInView(const qx::MapDocument& map, const ReferenceView& view,
                             std::optional<qx::BlockPosition> pointer, bool all) {
    ReferenceShapes shapes;
    if (!map.hasMap() || view.blockPixels <= 0)
        return shapes;
    const int side = view.blockPixels;
    // The blocks wholly or partly in view, and in the map.
    const int left = std::max(0, view.firstBlock.x());
    const int top = std::max(0, view.firstBlock.y());
    const int right = std::min<int>(map.MapWidth, view.firstBlock.x() +
                                                      (view.areaPixels.width() + side - 1) / side);
    const int bottom = std::min<int>(
        map.MapHeight, view.firstBlock.y() + (view.areaPixels.height() + side - 1) / side);
    const auto add = [&](int x, int y) {
        const qx::FunctionReference reference =
            qx::functionReference(map.block(x, y), {x, y}, map.MapWidth, map.MapHeight);
        if (reference.kind != qx::FunctionReference::Kind::None)
            addReferenceShapes(shapes, reference, {x, y}, view);
    };
    if (all) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                add(x, y);
    } else if (pointer && pointer->x >= left && pointer->x < right && pointer->y >= top &&
               pointer->y < bottom) {
        add(pointer->x, pointer->y);
    }
    return shapes;
}

QRect bounds(const ReferenceShapes& shapes) {
    QRect result;
    for (const ReferenceLine& l : shapes.lines)
        result |= QRect(l.line.p1(), l.line.p2()).normalized();
    for (const ReferenceBox& b : shapes.boxes)
        result |= b.rect;
    return result;
}

void paint(QPainter& painter, const ReferenceShapes& shapes) {
    if (shapes.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A cosmetic pen is one device pixel wide at any zoom and pixel ratio.
    QPen pen;
    pen.setCosmetic(true);
    pen.setWidth(0);
    painter.setBrush(Qt::NoBrush);
    for (const ReferenceBox& b : shapes.boxes) {
        pen.setColor(QColor(colourOf(b.colour)));
        painter.setPen(pen);
        painter.drawRect(b.rect.adjusted(0, 0, -1, -1));
    }
    // The arrows over the outlines: a move's arrow runs along its stretch.
    for (const ReferenceLine& l : shapes.lines) {
        pen.setColor(QColor(colourOf(l.colour)));
        painter.setPen(pen);
        painter.drawLine(l.line);
    }
    painter.restore();
}

} // namespace referenceoverlay
