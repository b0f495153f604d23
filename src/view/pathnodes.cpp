#include "view/pathnodes.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace pathnodes {

namespace {

constexpr int Centre = 8; // map pixels from a block's corner to its centre
const QColor Rim(20, 20, 20);
const QColor StartColour(40, 220, 60);
const QColor NodeColour(255, 255, 255);
const QColor ArrowColour(255, 140, 0);

class Scale {
public:
    Scale(QPoint origin, int blockPixels) : origin_(origin), blockPixels_(blockPixels) {}
    QPoint toPainter(int x, int y) const {
        return {(x + Centre - origin_.x()) * blockPixels_ / 16,
                (y + Centre - origin_.y()) * blockPixels_ / 16};
    }

private:
    QPoint origin_;
    int blockPixels_;
};

void drawNode(QPainter& painter, QPoint at, bool start) {
    const QRect square = nodeRect(at, start);
    painter.fillRect(square, Rim);
    painter.fillRect(square.adjusted(1, 1, -1, -1), start ? StartColour : NodeColour);
}

// A small filled triangle at the segment's middle, its tip towards `to`.
void drawArrow(QPainter& painter, QPoint from, QPoint to) {
    const QPointF d = QPointF(to - from);
    const double length = std::hypot(d.x(), d.y());
    if (length < 8)
        return;
    const QPointF along = d / length;
    const QPointF across(-along.y(), along.x());
    const QPointF tip = (QPointF(from) + QPointF(to)) / 2 + along * 3;
    const QPolygonF head({tip, tip - along * 6 + across * 3.5, tip - along * 6 - across * 3.5});
    painter.setPen(QPen(Rim, 1));
    painter.setBrush(ArrowColour);
    painter.drawPolygon(head);
}

bool meets(QPoint a, QPoint b, const QRect& shown) {
    return QRect(a, b).normalized().adjusted(-6, -6, 6, 6).intersects(shown);
}

} // namespace

QRect nodeRect(QPoint at, bool start) {
    const int half = start ? 3 : 2;
    return {at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1};
}

void draw(QPainter& painter, const qx::SpriteList& templates, QPoint origin, int blockPixels,
          const QRect& shown) {
    const Scale scale(origin, blockPixels);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const auto path = templates.nodes(i);
        if (path.empty())
            continue;
        const QPoint start = scale.toPainter(templates[i].X, templates[i].Y);
        QPoint current = start;
        // The arrows first, so that the squares at the ends stay whole.
        for (const qx::PathNode& node : path) {
            const QPoint next = scale.toPainter(node.X, node.Y);
            if (meets(current, next, shown))
                drawArrow(painter, current, next);
            current = next;
        }
        for (const qx::PathNode& node : path) {
            const QPoint at = scale.toPainter(node.X, node.Y);
            if (nodeRect(at, false).intersects(shown))
                drawNode(painter, at, false);
        }
        if (nodeRect(start, true).intersects(shown))
            drawNode(painter, start, true);
    }
    painter.restore();
}

} // namespace pathnodes
