#include "view/pathnodes.h"

#include "render/parallelbands.h"
#include "view/arrowheadfill.h"
#include "view/markpixels.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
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

void fillArrows(const MarkPixels::Band& band, const Marks& marks, const MarkPixels& pixels) {
    ArrowheadFill fill(band.pixels, band.stride, band.rect);
    const int reach = ArrowReach * pixels.scale();
    for (const Gathered& run : marks.runs)
        for (const Segment& segment : run.arrows) {
            const int middle = segment.middle().y() * pixels.scale() + pixels.offset().y();
            if (middle + reach < band.rect.top() || middle - reach > band.rect.bottom())
                continue;
            const std::array<QPointF, 3> corners = arrowOf(segment);
            fill.fill({pixels.toDevice(corners[0]), pixels.toDevice(corners[1]),
                       pixels.toDevice(corners[2])},
                      ArrowColour);
        }
}

void fillSquares(const MarkPixels::Band& band, const Marks& marks, const MarkPixels& pixels) {
    for (const Layer& layer : Layers)
        for (const Gathered& run : marks.runs)
            for (const QPoint at : run.*layer.centres)
                band.fill(pixels.toDevice(squareOf(at, layer.half)), layer.colour);
}

// The squares written as pixels, the arrowheads filled a triangle at a time: the painter's
// fill of each small square costs more than its pixels, and its fill of a path of
// thousands of arrowheads more than the rest of the view.
void drawAsPixels(QPainter& painter, const Marks& marks, const MarkPixels& pixels) {
    std::size_t count = 0;
    for (const Gathered& run : marks.runs)
        count += run.nodes.size() + run.starts.size() + run.arrows.size();
    pixels.draw(painter, marks.bounds, count, [&](const MarkPixels::Band& band) {
        // The squares over the arrows, so that the squares at the ends stay whole.
        fillArrows(band, marks, pixels);
        fillSquares(band, marks, pixels);
    });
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
    if (const std::optional<MarkPixels> pixels = MarkPixels::of(painter))
        drawAsPixels(painter, marks, *pixels);
    else
        drawWithPainter(painter, marks);
}

} // namespace pathnodes
