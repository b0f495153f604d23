#include "view/pathnodes.h"

#include "render/parallelbands.h"
#include "view/arrowheadfill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace pathnodes {

namespace {

constexpr int Centre = 8; // map pixels from a block's corner to its centre
constexpr QRgb Rim = qRgb(20, 20, 20);
constexpr QRgb StartColour = qRgb(40, 220, 60);
constexpr QRgb NodeColour = qRgb(255, 255, 255);
constexpr QRgb ArrowColour = qRgb(255, 140, 0);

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
// How far an arrowhead's pixels lie from its segment's middle in whole painter pixels at
// most: its corners lie within 4.7 of the middle, which is up to 0.7 from the whole one.
constexpr int ArrowReach = 7;

// Whether the segment gets an arrowhead: in whole numbers, so that only those that get one
// pay for the root.
bool hasArrow(QPoint from, QPoint to) {
    // A segment may run from one end of the map's coordinates to the other.
    const qint64 dx = to.x() - from.x();
    const qint64 dy = to.y() - from.y();
    return dx * dx + dy * dy >= LeastArrowSegment * LeastArrowSegment;
}

struct Segment {
    QPoint from;
    QPoint to;

    QPoint middle() const { return (from + to) / 2; }
};

// The corners of the small triangle at a segment's middle, its tip towards the segment's
// end: the tip, then the two others.
std::array<QPointF, 3> arrowOf(const Segment& segment) {
    const QPoint d = segment.to - segment.from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF along = QPointF(d) / length;
    const QPointF across(-along.y(), along.x());
    const QPointF tip = (QPointF(segment.from) + QPointF(segment.to)) / 2 + along * 3;
    return {tip, tip - along * 6 + across * 3.5, tip - along * 6 - across * 3.5};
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
    // Without branches: which way a segment runs, and whether it is in view, change too
    // often from one segment to the next for the processor to guess them.
    bool meets(int left, int top, int right, int bottom) const {
        return (left <= x_.high) & (x_.low <= right) & (top <= y_.high) & (y_.low <= bottom);
    }
    // Whether the box QRect(a, b).normalized(), widened by the margin, meets the window:
    // a box from right to left loses its end columns in normalized().
    bool meetsSegment(QPoint a, QPoint b) const {
        const int backX = b.x() < a.x();
        const int backY = b.y() < a.y();
        return meets(std::min(a.x(), b.x()) + backX - SegmentMargin,
                     std::min(a.y(), b.y()) + backY - SegmentMargin,
                     std::max(a.x(), b.x()) - backX + SegmentMargin,
                     std::max(a.y(), b.y()) - backY + SegmentMargin);
    }
    bool meetsSquare(QPoint at, int half) const {
        return meets(at.x() - half, at.y() - half, at.x() + half, at.y() + half);
    }

private:
    Span x_;
    Span y_;
    bool null_;
};

constexpr int NodeHalf = 2;
constexpr int StartHalf = 3;

// A bounding box grown point by point, in whole numbers.
class Bounds {
public:
    void add(QPoint at, int reach) {
        left_ = std::min(left_, at.x() - reach);
        top_ = std::min(top_, at.y() - reach);
        right_ = std::max(right_, at.x() + reach);
        bottom_ = std::max(bottom_, at.y() + reach);
    }
    void add(const Bounds& other) {
        left_ = std::min(left_, other.left_);
        top_ = std::min(top_, other.top_);
        right_ = std::max(right_, other.right_);
        bottom_ = std::max(bottom_, other.bottom_);
    }
    QRect rect() const {
        return left_ > right_ ? QRect() : QRect(QPoint(left_, top_), QPoint(right_, bottom_));
    }

private:
    int left_ = INT_MAX;
    int top_ = INT_MAX;
    int right_ = INT_MIN;
    int bottom_ = INT_MIN;
};

// What one run of templates draws, in the templates' order: the centres of the later
// nodes' squares and of the starts', and the segments with an arrowhead.
struct Gathered {
    std::vector<QPoint> nodes;
    std::vector<QPoint> starts;
    std::vector<Segment> arrows;
    Bounds bounds;
};

void gatherRun(const qx::SpriteList& templates, std::size_t first, std::size_t count,
               const Scale& scale, const Window& window, Gathered& out) {
    for (std::size_t i = first; i < first + count; ++i) {
        const auto path = templates.nodes(i);
        if (path.empty())
            continue;
        const QPoint start = scale.toPainter(templates[i].X, templates[i].Y);
        QPoint current = start;
        for (const qx::PathNode& node : path) {
            const QPoint next = scale.toPainter(node.X, node.Y);
            if (window.meetsSegment(current, next)) {
                if (hasArrow(current, next)) {
                    out.arrows.push_back({current, next});
                    out.bounds.add(out.arrows.back().middle(), ArrowReach);
                }
                if (window.meetsSquare(next, NodeHalf)) {
                    out.nodes.push_back(next);
                    out.bounds.add(next, NodeHalf);
                }
            }
            current = next;
        }
        if (window.meetsSquare(start, StartHalf)) {
            out.starts.push_back(start);
            out.bounds.add(start, StartHalf);
        }
    }
}

// Thousands of templates are gathered in runs at once, one a core; each run's marks
// follow the runs before it.
constexpr int LeastTemplatesARun = 4096;

struct Marks {
    std::vector<Gathered> runs;
    QRect bounds;
};

Marks gather(const qx::SpriteList& templates, const Scale& scale, const QRect& shown) {
    Marks marks;
    const Window window(shown);
    if (window.isNull() || templates.empty())
        return marks;
    const int count = static_cast<int>(templates.size());
    marks.runs.resize(static_cast<std::size_t>(
        std::clamp(count / LeastTemplatesARun, 1, ParallelBands::MostBands)));
    const int runs = static_cast<int>(marks.runs.size());
    ParallelBands::run(runs, 1, [&](int firstRun, int runCount) {
        for (int r = firstRun; r < firstRun + runCount; ++r) {
            const auto first = static_cast<std::size_t>(qint64{count} * r / runs);
            const auto last = static_cast<std::size_t>(qint64{count} * (r + 1) / runs);
            gatherRun(templates, first, last - first, scale, window,
                      marks.runs[static_cast<std::size_t>(r)]);
        }
    });
    Bounds all;
    for (const Gathered& run : marks.runs)
        all.add(run.bounds);
    marks.bounds = all.rect();
    return marks;
}

// The squares in the order they are drawn in: the rims first, then the insides, the
// starts over the other nodes.
struct Layer {
    std::vector<QPoint> Gathered::*centres;
    int half;
    QRgb colour;
};
constexpr Layer Layers[] = {{&Gathered::nodes, NodeHalf, Rim},
                            {&Gathered::nodes, NodeHalf - 1, NodeColour},
                            {&Gathered::starts, StartHalf, Rim},
                            {&Gathered::starts, StartHalf - 1, StartColour}};

QRect squareOf(QPoint at, int half) {
    return QRect(at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1);
}

// How the painter puts painter pixels on its device, when it puts each as a whole block of
// device pixels over what is there, on an image (a window's too): painter pixel p covers
// device pixels scale * p + offset and the next scale - 1 each way.
struct DevicePlacement {
    int scale;
    QPoint offset;
    QImage* device;

    QRect toDevice(const QRect& rect) const {
        return QRect(rect.topLeft() * scale + offset, rect.size() * scale);
    }
    QPointF toDevice(QPointF p) const { return p * scale + QPointF(offset); }
    // Every painter pixel that covers part of device rectangle `rect`.
    QRect toPainter(const QRect& rect) const {
        const auto down = [this](int v, int from) {
            return static_cast<int>(std::floor(double(v - from) / scale));
        };
        return QRect(QPoint(down(rect.left(), offset.x()), down(rect.top(), offset.y())),
                     QPoint(down(rect.right(), offset.x()), down(rect.bottom(), offset.y())));
    }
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

// The device pixels the painter lets through: its device cut to the part of the window Qt
// asked to paint and to its clip. `exact` when the clip is one whole rectangle; otherwise
// `region` holds at least the pixels let through.
struct Allowed {
    QRegion region;
    bool exact;
};

Allowed allowedBy(QPainter& painter, const DevicePlacement& placement) {
    Allowed allowed{QRegion(placement.device->rect()), true};
    if (const QRegion system = painter.paintEngine()->systemClip(); !system.isEmpty())
        allowed.region &= system;
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        allowed.exact =
            clip.rectCount() == 1 && QRectF(clip.boundingRect()) == painter.clipBoundingRect();
        allowed.region &= QTransform::fromTranslate(placement.offset.x(), placement.offset.y())
                              .scale(placement.scale, placement.scale)
                              .map(clip);
    }
    return allowed;
}

// A band of rows of the marks' image: its pixels, the band's first row first, and where
// they lie on the device.
struct Band {
    QRgb* pixels;
    qsizetype stride;
    QRect rect;
};

void clear(const Band& band) {
    for (int y = 0; y < band.rect.height(); ++y)
        std::memset(band.pixels + y * band.stride, 0,
                    static_cast<std::size_t>(band.rect.width()) * sizeof(QRgb));
}

void fillArrows(const Band& band, const Marks& marks, const DevicePlacement& placement) {
    ArrowheadFill fill(band.pixels, band.stride, band.rect);
    const int reach = ArrowReach * placement.scale;
    for (const Gathered& run : marks.runs)
        for (const Segment& segment : run.arrows) {
            const int middle = segment.middle().y() * placement.scale + placement.offset.y();
            if (middle + reach < band.rect.top() || middle - reach > band.rect.bottom())
                continue;
            const std::array<QPointF, 3> corners = arrowOf(segment);
            fill.fill({placement.toDevice(corners[0]), placement.toDevice(corners[1]),
                       placement.toDevice(corners[2])},
                      ArrowColour);
        }
}

void fillSquares(const Band& band, const Marks& marks, const DevicePlacement& placement) {
    const int scale = placement.scale;
    const QPoint offset = placement.offset;
    for (const Layer& layer : Layers) {
        const int side = (2 * layer.half + 1) * scale;
        for (const Gathered& run : marks.runs)
            for (const QPoint at : run.*layer.centres) {
                const int top =
                    std::max((at.y() - layer.half) * scale + offset.y(), band.rect.top());
                const int bottom = std::min((at.y() - layer.half) * scale + offset.y() + side,
                                            band.rect.bottom() + 1);
                if (top >= bottom)
                    continue;
                const int left =
                    std::max((at.x() - layer.half) * scale + offset.x(), band.rect.left());
                const int right = std::min((at.x() - layer.half) * scale + offset.x() + side,
                                           band.rect.right() + 1);
                if (left >= right)
                    continue;
                QRgb* row =
                    band.pixels + (top - band.rect.top()) * band.stride + (left - band.rect.left());
                for (int y = top; y < bottom; ++y, row += band.stride)
                    std::fill_n(row, right - left, layer.colour);
            }
    }
}

// The device's own pixels, where the marks' image may be laid over by hand: opaque pixels
// over what is there are the image's, see-through ones leave it, so laying over is a
// copy of the drawn pixels into the part the painter lets through. Only for a device of
// opaque pixels the painter does not share with another image, and a clip of whole
// rectangles.
struct DeviceTarget {
    QRgb* pixels;
    qsizetype stride;
    QRegion allowed;
};

std::optional<DeviceTarget> deviceTarget(const DevicePlacement& placement, const Allowed& allowed) {
    QImage& device = *placement.device;
    if ((device.format() != QImage::Format_RGB32 &&
         device.format() != QImage::Format_ARGB32_Premultiplied) ||
        !device.isDetached() || !allowed.exact)
        return std::nullopt;
    return DeviceTarget{reinterpret_cast<QRgb*>(device.bits()),
                        device.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)),
                        allowed.region};
}

void layOver(const Band& band, const DeviceTarget& target) {
    for (const QRect& rect : target.allowed) {
        const QRect part = rect & band.rect;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const QRgb* from = band.pixels + (y - band.rect.top()) * band.stride +
                               (part.left() - band.rect.left());
            QRgb* to = target.pixels + y * target.stride + part.left();
            // Without a branch a pixel: drawn and see-through pixels take turns too often
            // for the processor to guess them.
            for (int x = 0; x < part.width(); ++x) {
                const QRgb drawn = 0u - QRgb(from[x] != 0);
                to[x] = (from[x] & drawn) | (to[x] & ~drawn);
            }
        }
    }
}

// Past this many marks the image is drawn in bands of rows at once, one a core.
constexpr std::size_t LeastBandedMarks = 4096;
constexpr int LeastBandRows = 64;

// The marks drawn into an image of their own, transparent elsewhere, and laid over: the
// painter's fill of each small square costs more than its pixels, and its fill of a path
// of thousands of arrowheads more than the rest of the view. In device pixels, so that at
// a device pixel ratio of 2 they are the painter's pixels too.
void drawAsImage(QPainter& painter, const Marks& marks, const DevicePlacement& placement) {
    const Allowed allowed = allowedBy(painter, placement);
    if (allowed.region.isEmpty())
        return;
    const QRect area = marks.bounds & placement.toPainter(allowed.region.boundingRect());
    if (area.isEmpty())
        return;
    QImage image(area.size() * placement.scale, QImage::Format_ARGB32_Premultiplied);
    QRgb* const pixels = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRect onDevice = placement.toDevice(area);
    const std::optional<DeviceTarget> target = deviceTarget(placement, allowed);
    std::size_t count = 0;
    for (const Gathered& run : marks.runs)
        count += run.nodes.size() + run.starts.size() + run.arrows.size();
    const int rows = image.height();
    ParallelBands::run(rows, count < LeastBandedMarks ? rows : LeastBandRows,
                       [&](int first, int rowCount) {
                           const Band band{pixels + first * stride, stride,
                                           QRect(onDevice.left(), onDevice.top() + first,
                                                 onDevice.width(), rowCount)};
                           clear(band);
                           // The squares over the arrows, so that the squares at the ends
                           // stay whole.
                           fillArrows(band, marks, placement);
                           fillSquares(band, marks, placement);
                           if (target)
                               layOver(band, *target);
                       });
    if (!target) {
        image.setDevicePixelRatio(placement.scale);
        painter.drawImage(area.topLeft(), image);
    }
}

void drawWithPainter(QPainter& painter, const Marks& marks) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath arrows;
    for (const Gathered& run : marks.runs)
        for (const Segment& segment : run.arrows) {
            const std::array<QPointF, 3> corners = arrowOf(segment);
            arrows.moveTo(corners[0]);
            arrows.lineTo(corners[1]);
            arrows.lineTo(corners[2]);
            arrows.lineTo(corners[0]);
        }
    // Every arrowhead is turned the same way: the winding rule fills where any lies.
    arrows.setFillRule(Qt::WindingFill);
    if (!arrows.isEmpty())
        painter.fillPath(arrows, QColor(ArrowColour));
    painter.setPen(Qt::NoPen);
    std::vector<QRect> squares;
    for (const Layer& layer : Layers) {
        squares.clear();
        for (const Gathered& run : marks.runs)
            for (const QPoint at : run.*layer.centres)
                squares.push_back(squareOf(at, layer.half));
        if (squares.empty())
            continue;
        painter.setBrush(QColor(layer.colour));
        painter.drawRects(squares.data(), static_cast<int>(squares.size()));
    }
    painter.restore();
}

} // namespace

QRect nodeRect(QPoint at, bool start) {
    return squareOf(at, start ? StartHalf : NodeHalf);
}

void draw(QPainter& painter, const qx::SpriteList& templates, QPoint origin, int blockPixels,
          const QRect& shown) {
    const Marks marks = gather(templates, Scale(origin, blockPixels), shown);
    if (marks.bounds.isEmpty())
        return;
    if (const std::optional<DevicePlacement> placement = placementOf(painter))
        drawAsImage(painter, marks, *placement);
    else
        drawWithPainter(painter, marks);
}

} // namespace pathnodes
