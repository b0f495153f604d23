#include "view/pathnodes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <utility>
#include <vector>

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

// Shorter segments get no arrowhead: it would hide the segment.
constexpr double LeastArrowSegment = 16;

// A small triangle at the segment's middle, its tip towards `to`.
void addArrow(QPainterPath& arrows, QPoint from, QPoint to) {
    const QPointF d = QPointF(to - from);
    const double length = std::hypot(d.x(), d.y());
    if (length < LeastArrowSegment)
        return;
    const QPointF along = d / length;
    const QPointF across(-along.y(), along.x());
    const QPointF tip = (QPointF(from) + QPointF(to)) / 2 + along * 3;
    arrows.addPolygon(
        QPolygonF({tip, tip - along * 6 + across * 3.5, tip - along * 6 - across * 3.5, tip}));
}

bool meets(QPoint a, QPoint b, const QRect& shown) {
    return QRect(a, b).normalized().adjusted(-6, -6, 6, 6).intersects(shown);
}

} // namespace

QRect nodeRect(QPoint at, bool start) {
    const int half = start ? 3 : 2;
    return {at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1};
}

// What is drawn is gathered first and drawn in a few painter calls: a call a node would
// cost more than the repaint of the picture below when thousands of paths are in view.
void draw(QPainter& painter, const qx::SpriteList& templates, QPoint origin, int blockPixels,
          const QRect& shown) {
    const Scale scale(origin, blockPixels);
    QPainterPath arrows;
    std::vector<QRect> nodes;
    std::vector<QRect> starts;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const auto path = templates.nodes(i);
        if (path.empty())
            continue;
        const QPoint start = scale.toPainter(templates[i].X, templates[i].Y);
        QPoint current = start;
        for (const qx::PathNode& node : path) {
            const QPoint next = scale.toPainter(node.X, node.Y);
            if (meets(current, next, shown)) {
                addArrow(arrows, current, next);
                if (const QRect square = nodeRect(next, false); square.intersects(shown))
                    nodes.push_back(square);
            }
            current = next;
        }
        if (const QRect square = nodeRect(start, true); square.intersects(shown))
            starts.push_back(square);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!arrows.isEmpty()) {
        painter.fillPath(arrows, ArrowColour);
    }
    // The squares over the arrows, so that the squares at the ends stay whole; the
    // rims first, then the insides.
    painter.setPen(Qt::NoPen);
    for (const auto& [squares, colour] :
         {std::pair{&nodes, NodeColour}, std::pair{&starts, StartColour}}) {
        if (squares->empty())
            continue;
        painter.setBrush(Rim);
        painter.drawRects(squares->data(), static_cast<int>(squares->size()));
        for (QRect& square : *squares)
            square.adjust(1, 1, -1, -1);
        painter.setBrush(colour);
        painter.drawRects(squares->data(), static_cast<int>(squares->size()));
    }
    painter.restore();
}

} // namespace pathnodes
