#include "view/pathnodes.h"

#include "view/arrowheadfill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace pathnodes {

namespace {

constexpr int Centre = 8; // map pixels from a block's corner to its centre
constexpr QRgb Rim = qRgb(20, 20, 20);
constexpr QRgb StartColour = qRgb(40, 220, 60);
constexpr QRgb NodeColour = qRgb(255, 255, 255);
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
constexpr int LeastArrowSegment = 16;
// How far beyond a segment's box its marks reach.
constexpr int SegmentMargin = 6;

// Whether the segment gets an arrowhead: in whole numbers, so that only those that get one
// pay for the root.
bool hasArrow(QPoint from, QPoint to) {
    const QPoint d = to - from;
    return d.x() * d.x() + d.y() * d.y() >= LeastArrowSegment * LeastArrowSegment;
}

// A small triangle at a segment's middle, its tip towards the segment's end.
struct Arrow {
    QPointF tip;
    QPointF left;
    QPointF right;
};

Arrow arrowOf(QPoint from, QPoint to) {
    const QPoint d = to - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF along = QPointF(d) / length;
    const QPointF across(-along.y(), along.x());
    const QPointF tip = (QPointF(from) + QPointF(to)) / 2 + along * 3;
    return {tip, tip - along * 6 + across * 3.5, tip - along * 6 - across * 3.5};
}

void addArrow(QPainterPath& arrows, const Arrow& arrow) {
    arrows.moveTo(arrow.tip);
    arrows.lineTo(arrow.left);
    arrows.lineTo(arrow.right);
    arrows.lineTo(arrow.tip);
}

// The painter pixels an arrowhead may touch, and one more each way.
QRect boundsOf(const Arrow& arrow) {
    const auto [left, right] = std::minmax({arrow.tip.x(), arrow.left.x(), arrow.right.x()});
    const auto [top, bottom] = std::minmax({arrow.tip.y(), arrow.left.y(), arrow.right.y()});
    return QRect(
        QPoint(static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1),
        QPoint(static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1));
}

// The columns (or rows) from `first` to `last` of a rectangle as QRect takes them: one
// whose last lies more than one before its first spans from last + 1 to first - 1.
struct Span {
    int low;
    int high;
};
Span spanOf(int first, int last) {
    return last < first - 1 ? Span{last + 1, first - 1} : Span{first, last};
}

// `shown`, tested in whole numbers as QRect::intersects tests it, for every segment and
// node of every template.
class Window {
public:
    explicit Window(const QRect& shown)
        : x_(spanOf(shown.left(), shown.right())), y_(spanOf(shown.top(), shown.bottom())),
          null_(shown.isNull()) {}
    bool isNull() const { return null_; }
    bool meets(int left, int top, int right, int bottom) const {
        return left <= x_.high && x_.low <= right && top <= y_.high && y_.low <= bottom;
    }
    // Whether the box QRect(a, b).normalized(), widened by the margin, meets the window:
    // a box from right to left loses its end columns in normalized().
    bool meetsSegment(QPoint a, QPoint b) const {
        const Span x = b.x() < a.x() ? Span{b.x() + 1, a.x() - 1} : Span{a.x(), b.x()};
        const Span y = b.y() < a.y() ? Span{b.y() + 1, a.y() - 1} : Span{a.y(), b.y()};
        return meets(x.low - SegmentMargin, y.low - SegmentMargin, x.high + SegmentMargin,
                     y.high + SegmentMargin);
    }
    bool meets(const QRect& square) const {
        return meets(square.left(), square.top(), square.right(), square.bottom());
    }

private:
    Span x_;
    Span y_;
    bool null_;
};

// What is drawn, gathered first: a call a node would cost more than the repaint of the
// picture below when thousands of paths are in view.
struct Marks {
    std::vector<Arrow> arrows;
    std::vector<QRect> nodes;
    std::vector<QRect> starts;
    QRect squares; // the bounding box of all squares
    QRect all;     // of everything
};

void addSquare(Marks& marks, std::vector<QRect>& squares, const QRect& square) {
    squares.push_back(square);
    marks.squares |= square;
    marks.all |= square;
}

Marks gather(const qx::SpriteList& templates, const Scale& scale, const QRect& shown) {
    Marks marks;
    const Window window(shown);
    if (window.isNull())
        return marks;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const auto path = templates.nodes(i);
        if (path.empty())
            continue;
        const QPoint start = scale.toPainter(templates[i].X, templates[i].Y);
        QPoint current = start;
        for (const qx::PathNode& node : path) {
            const QPoint next = scale.toPainter(node.X, node.Y);
            if (window.meetsSegment(current, next)) {
                if (hasArrow(current, next)) {
                    marks.arrows.push_back(arrowOf(current, next));
                    marks.all |= boundsOf(marks.arrows.back());
                }
                if (const QRect square = nodeRect(next, false); window.meets(square))
                    addSquare(marks, marks.nodes, square);
            }
            current = next;
        }
        if (const QRect square = nodeRect(start, true); window.meets(square))
            addSquare(marks, marks.starts, square);
    }
    return marks;
}

// The squares in the order they are drawn in: the rims first, then the insides, the
// starts over the other nodes.
struct Layer {
    const std::vector<QRect>* squares;
    int inset;
    QRgb colour;
};
std::vector<Layer> layersOf(const Marks& marks) {
    return {{&marks.nodes, 0, Rim},
            {&marks.nodes, 1, NodeColour},
            {&marks.starts, 0, Rim},
            {&marks.starts, 1, StartColour}};
}

// How the painter puts painter pixels on its device, when it puts each as a whole block of
// device pixels over what is there, on an image (a window's too): painter pixel p covers
// device pixels scale * p + offset and the next scale - 1 each way.
struct DevicePlacement {
    int scale;
    QPoint offset;
    QImage* device;
};

std::optional<DevicePlacement> placementOf(QPainter& painter) {
    const QTransform& t = painter.deviceTransform();
    const double scale = t.m11();
    if (t.type() > QTransform::TxScale || t.m22() != scale || scale < 1 ||
        scale != std::floor(scale) || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1)
        return std::nullopt;
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return std::nullopt;
    return DevicePlacement{static_cast<int>(scale),
                           QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy())),
                           static_cast<QImage*>(engine->paintDevice())};
}

// Device rectangle `rect` in painter pixels: every painter pixel that covers part of it.
QRect toPainter(const QRect& rect, const DevicePlacement& placement) {
    const auto down = [&placement](int v, int offset) {
        return static_cast<int>(std::floor(double(v - offset) / placement.scale));
    };
    return QRect(
        QPoint(down(rect.left(), placement.offset.x()), down(rect.top(), placement.offset.y())),
        QPoint(down(rect.right(), placement.offset.x()),
               down(rect.bottom(), placement.offset.y())));
}

QPointF toDevice(QPointF p, const DevicePlacement& placement) {
    return p * placement.scale + QPointF(placement.offset);
}

// The device pixels the painter may change, as a rectangle: its device cut to the bounding
// box of its clip and of the part of the window Qt asked to paint. The painter's rasterizer
// keeps to this rectangle.
QRect keptRect(QPainter& painter, const DevicePlacement& placement) {
    QRegion kept(placement.device->rect());
    if (const QRegion system = painter.paintEngine()->systemClip(); !system.isEmpty())
        kept &= system;
    if (painter.hasClipping()) {
        const QTransform toDevice =
            QTransform::fromTranslate(placement.offset.x(), placement.offset.y())
                .scale(placement.scale, placement.scale);
        kept &= toDevice.map(painter.clipRegion());
    }
    return kept.boundingRect();
}

void fillArrows(QImage& image, const std::vector<Arrow>& arrows, QPoint imageOrigin,
                const DevicePlacement& placement) {
    ArrowheadFill fill(image, imageOrigin);
    const QRgb colour = ArrowColour.rgb();
    for (const Arrow& arrow : arrows)
        fill.toggle({toDevice(arrow.tip, placement), toDevice(arrow.left, placement),
                     toDevice(arrow.right, placement)},
                    colour);
}

void fillSquares(QImage& image, const Marks& marks, const QRect& area, int scale) {
    QRgb* const pixels = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (const Layer& layer : layersOf(marks))
        for (const QRect& square : *layer.squares) {
            const QRect part =
                square.adjusted(layer.inset, layer.inset, -layer.inset, -layer.inset) & area;
            if (part.isEmpty())
                continue;
            const QPoint at = (part.topLeft() - area.topLeft()) * scale;
            const int width = part.width() * scale;
            for (int y = at.y(); y < at.y() + part.height() * scale; ++y)
                std::fill_n(pixels + y * stride + at.x(), width, layer.colour);
        }
}

// The marks drawn into an image of their own, transparent elsewhere, laid over in one
// call: the painter's fill of each small square costs more than its pixels, and its fill
// of a path of thousands of arrowheads more than the rest of the view. In device pixels,
// so that at a device pixel ratio of 2 they are the painter's pixels too.
void drawAsImage(QPainter& painter, const Marks& marks, const DevicePlacement& placement) {
    const QRect kept = keptRect(painter, placement);
    const QRect area = marks.all & toPainter(kept, placement);
    if (area.isEmpty())
        return;
    QImage image(area.size() * placement.scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!marks.arrows.empty())
        fillArrows(image, marks.arrows, area.topLeft() * placement.scale + placement.offset,
                   placement);
    // The squares over the arrows, so that the squares at the ends stay whole.
    fillSquares(image, marks, area, placement.scale);
    image.setDevicePixelRatio(placement.scale);
    painter.drawImage(area.topLeft(), image);
}

void drawWithPainter(QPainter& painter, const Marks& marks) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!marks.arrows.empty()) {
        QPainterPath arrows;
        for (const Arrow& arrow : marks.arrows)
            addArrow(arrows, arrow);
        painter.fillPath(arrows, ArrowColour);
    }
    painter.setPen(Qt::NoPen);
    for (const Layer& layer : layersOf(marks)) {
        std::vector<QRect> squares = *layer.squares;
        for (QRect& square : squares)
            square.adjust(layer.inset, layer.inset, -layer.inset, -layer.inset);
        painter.setBrush(QColor(layer.colour));
        painter.drawRects(squares.data(), static_cast<int>(squares.size()));
    }
    painter.restore();
}

} // namespace

QRect nodeRect(QPoint at, bool start) {
    const int half = start ? 3 : 2;
    return {at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1};
}

void draw(QPainter& painter, const qx::SpriteList& templates, QPoint origin, int blockPixels,
          const QRect& shown) {
    const Marks marks = gather(templates, Scale(origin, blockPixels), shown);
    if (marks.all.isEmpty())
        return;
    if (const std::optional<DevicePlacement> placement = placementOf(painter))
        drawAsImage(painter, marks, *placement);
    else
        drawWithPainter(painter, marks);
}

} // namespace pathnodes
