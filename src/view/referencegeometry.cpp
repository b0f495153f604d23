/*
 * Turns one block's reference into lines and outlines in view pixels and adds them to the caller's
 * shapes. The kind of reference picks a colour and either an arrow, a box or both. An arrow runs
 * between two block centres and is cut first to the map, which may change its colour, then to the
 * view, and its head is built from what remains. Whatever is added also widens the shapes' bounds,
 * so these stay in step with the lists without a second pass.
 */
#include "view/referencegeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Kind = qx::FunctionReference::Kind;

// A line in view pixels. The cut flags survive a further clipping, so they tell of a cut at any
// earlier rectangle too.
struct Segment {
    QPointF from;
    QPointF to;
    bool fromCut = false; // the start was moved in to the rectangle's edge
    bool toCut = false;
};

// The part of `s` inside `rect` (pixels left..right, top..bottom inclusive), by
// Liang-Barsky; nullopt when none of it is.
std::optional<Segment> clipped(Segment s, const QRect& rect) {
    const QPointF d = s.to - s.from;
    double enter = 0;
    double leave = 1;
    // Each index is one edge: left, right, top, bottom. A negative p means the line enters across
    // that edge, a positive one that it leaves. From (8, 8) to (-24, 8) with the left edge at 0,
    // p[0] is 32 and q[0] is 8, so leave becomes 0.25 and the end moves to (0, 8).
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {s.from.x() - rect.left(), rect.right() - s.from.x(),
                         s.from.y() - rect.top(), rect.bottom() - s.from.y()};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this edge, so there is no crossing to divide for: it lies
        // wholly outside, or the edge does not limit it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return std::nullopt;
    const QPointF start = s.from + d * enter;
    const QPointF end = s.from + d * leave;
    // An end exactly on the edge gives 0 or 1 and does not count as cut.
    return Segment{start, end, s.fromCut || enter > 0, s.toCut || leave < 1};
}

QPoint whole(QPointF p) {
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

class Shaper {
public:
    Shaper(ReferenceShapes& shapes, const ReferenceView& view) : shapes_(shapes), view_(view) {}

    // The block rectangle's right and bottom are exclusive. With 16 pixels a block and first block
    // (10, 5), blocks 12 to 14 across and 5 to 6 down give x 32, y 0, width 32, height 16.
    QRect blocks(const qx::BlockRect& r) const {
        const int side = view_.blockPixels;
        return {(r.left - view_.firstBlock.x()) * side, (r.top - view_.firstBlock.y()) * side,
                (r.right - r.left) * side, (r.bottom - r.top) * side};
    }
    QPointF centre(qx::BlockPosition p) const {
        return QPointF(blocks({p.x, p.y, p.x + 1, p.y + 1}).topLeft()) +
               QPointF(view_.blockPixels / 2, view_.blockPixels / 2);
    }
    QRect map() const { return blocks({0, 0, view_.mapBlocks.width(), view_.mapBlocks.height()}); }
    QRect view() const { return {QPoint(0, 0), view_.areaPixels}; }

    // An arrow from block `from` to block `to`, its head at `to`; drawn to the map's edge in
    // the warning colour where `to` or `from` lies outside the map.
    void arrow(qx::BlockPosition from, qx::BlockPosition to, ReferenceColour colour) {
        // An arrow to its own block would have no length, so the block is outlined instead.
        if (from == to) {
            box({from.x, from.y, from.x + 1, from.y + 1}, colour, false);
            return;
        }
        auto inMap = clipped({centre(from), centre(to)}, map());
        if (!inMap)
            return;
        // Decided before the cut to the view: a target that is merely scrolled out of sight keeps
        // its own colour.
        if (inMap->fromCut || inMap->toCut)
            colour = ReferenceColour::Outside;
        const auto shown = clipped(*inMap, view());
        if (!shown)
            return;
        const QPoint tip = whole(shown->to);
        const QPoint tail = whole(shown->from);
        shapes_.add({QLine(tail, tip), colour});
        head(shown->to - shown->from, tip, colour);
    }

    // The outline of `area`, the part in the map only, clipped to the view.
    void box(const qx::BlockRect& area, ReferenceColour colour, bool outside) {
        const QRect shown = blocks(area) & map() & view();
        if (shown.isEmpty())
            return;
        shapes_.add({shown, outside ? ReferenceColour::Outside : colour});
    }

private:
    // Two strokes back from the tip, 45 degrees either side of the shaft.
    void head(QPointF direction, QPoint tip, ReferenceColour colour) {
        // The direction is the unrounded shaft. One shorter than a pixel has no usable direction
        // and would divide by almost nothing, so it stays without a head.
        const double length = std::hypot(direction.x(), direction.y());
        if (length < 1)
            return;
        const QPointF back = -direction / length * ArrowHeadLength;
        const double c = std::sqrt(0.5);
        // The backward vector turned by 45 degrees each way. For an arrow pointing right with its
        // tip at (20, 20), back is (-5, 0) and the strokes end at (16, 16) and (16, 24).
        const QPointF left(c * (back.x() - back.y()), c * (back.x() + back.y()));
        const QPointF right(c * (back.x() + back.y()), c * (back.y() - back.x()));
        shapes_.add({QLine(tip, whole(QPointF(tip) + left)), colour});
        shapes_.add({QLine(tip, whole(QPointF(tip) + right)), colour});
    }

    ReferenceShapes& shapes_;
    const ReferenceView& view_;
};

} // namespace

void ReferenceShapes::add(const ReferenceLine& line) {
    lines.push_back(line);
    const QLine& l = line.line;
    // A line may run right to left or upwards, while the bounds need the lower coordinate first.
    cover(std::min(l.x1(), l.x2()), std::min(l.y1(), l.y2()), std::max(l.x1(), l.x2()),
          std::max(l.y1(), l.y2()));
}

void ReferenceShapes::add(const ReferenceBox& box) {
    boxes.push_back(box);
    cover(box.rect.left(), box.rect.top(), box.rect.right(), box.rect.bottom());
}

void ReferenceShapes::append(const ReferenceShapes& part) {
    lines.insert(lines.end(), part.lines.begin(), part.lines.end());
    boxes.insert(boxes.end(), part.boxes.begin(), part.boxes.end());
    // An empty part has null bounds at (0, 0), which would stretch these bounds to the view's
    // corner.
    if (!part.bounds.isNull())
        cover(part.bounds.left(), part.bounds.top(), part.bounds.right(), part.bounds.bottom());
}

// Whole numbers rather than QRect's union, which first makes both rectangles normal: it is
// done for every line.
void ReferenceShapes::cover(int left, int top, int right, int bottom) {
    // Null means nothing was added yet. Even a single pixel gives a width and height of 1, so
    // bounds once set are not taken for null.
    if (bounds.isNull()) {
        bounds.setCoords(left, top, right, bottom);
        return;
    }
    bounds.setCoords(std::min(bounds.left(), left), std::min(bounds.top(), top),
                     std::max(bounds.right(), right), std::max(bounds.bottom(), bottom));
}

void addReferenceShapes(ReferenceShapes& shapes, const qx::FunctionReference& reference,
                        qx::BlockPosition at, const ReferenceView& view) {
    Shaper shaper(shapes, view);
    switch (reference.kind) {
    case Kind::AbsoluteTeleport:
    case Kind::RelativeTeleport:
        shaper.arrow(at, reference.target, ReferenceColour::Teleport);
        break;
    case Kind::CopyIconTo:
        shaper.arrow(at, reference.target, ReferenceColour::CopyIcon);
        break;
    case Kind::CopyIconFrom:
        // The icon comes from the target: the arrow points at the block that reads it.
        shaper.arrow(reference.target, at, ReferenceColour::CopyIcon);
        break;
    case Kind::NearbyBlock:
    case Kind::BlockAbove:
        shaper.arrow(at, reference.target, ReferenceColour::Nearby);
        break;
    case Kind::Dimensions:
        shaper.box(reference.area, ReferenceColour::Area, reference.outside);
        break;
    case Kind::CopyMove:
        // An empty area drops the arrow as well as the box.
        if (reference.area.empty())
            break;
        shaper.box(reference.area, ReferenceColour::Move, reference.outside);
        shaper.arrow(at, reference.target, ReferenceColour::Move);
        break;
    case Kind::None:
    case Kind::CopyMoveByRobot:
        break;
    }
}
