#pragma once

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The points of a straight 8-connected line from `from` to `to`, both ends included: one
// point per step along the longer axis, the shorter axis rounded half up. A point depends
// only on its step and on the line's offset, so moving both ends by the same amount moves
// every point by that amount. The map view relies on this: paths drawn at one scroll
// position and moved with the pixels match paths drawn afresh at the next.
class LineWalk {
public:
    LineWalk(QPoint from, QPoint to)
        : from_(from), dx_(to.x() - from.x()), dy_(to.y() - from.y()),
          steps_(std::max(std::abs(dx_), std::abs(dy_))) {}

    // Points are numbered 0 (from) to steps() (to).
    int steps() const { return steps_; }
    bool xMajor() const { return std::abs(dx_) >= std::abs(dy_); }

    QPoint point(int i) const {
        if (steps_ == 0)
            return from_;
        return {from_.x() + offset(dx_, i), from_.y() + offset(dy_, i)};
    }

    // The steps whose coordinate along the longer axis lies in [low, high], clamped to
    // 0..steps(); first > last when there are none.
    struct Range {
        int first;
        int last;
    };
    Range majorRange(int low, int high) const {
        const int start = xMajor() ? from_.x() : from_.y();
        const bool forward = (xMajor() ? dx_ : dy_) >= 0;
        const int first = forward ? low - start : start - high;
        const int last = forward ? high - start : start - low;
        return {std::max(first, 0), std::min(last, steps_)};
    }

    // The steps whose point lies in `clip`. Both coordinates move monotonically with the
    // step, so these are one run of steps.
    Range rangeIn(const QRect& clip) const {
        if (clip.isEmpty())
            return {0, -1};
        const Range major = xMajor() ? majorRange(clip.left(), clip.right())
                                     : majorRange(clip.top(), clip.bottom());
        const Range minor = xMajor() ? minorRange(clip.top(), clip.bottom())
                                     : minorRange(clip.left(), clip.right());
        return {std::max(major.first, minor.first), std::min(major.last, minor.last)};
    }

    // Calls visit(x, y) for the points of steps range.first..range.last in order. The
    // shorter axis is stepped with the remainder of the rounding, which gives the same
    // points as point(i) without a division per point.
    template <typename Visit> void walk(Range range, Visit&& visit) const {
        if (range.first > range.last)
            return;
        if (steps_ == 0) {
            visit(from_.x(), from_.y());
            return;
        }
        const bool xm = xMajor();
        const int majorStep = (xm ? dx_ : dy_) < 0 ? -1 : 1;
        const int minorDelta = xm ? dy_ : dx_;
        const int minorStep = minorDelta < 0 ? -1 : 1;
        const std::int64_t twiceMinor = 2 * std::int64_t{std::abs(minorDelta)};
        const std::int64_t twiceSteps = 2 * std::int64_t{steps_};
        // The rounded offset at step i is (i * twiceMinor + steps) / twiceSteps.
        const std::int64_t numerator = range.first * twiceMinor + steps_;
        std::int64_t remainder = numerator % twiceSteps;
        int major = (xm ? from_.x() : from_.y()) + majorStep * range.first;
        int minor =
            (xm ? from_.y() : from_.x()) + minorStep * static_cast<int>(numerator / twiceSteps);
        for (int i = range.first; i <= range.last; ++i) {
            if (xm)
                visit(major, minor);
            else
                visit(minor, major);
            major += majorStep;
            // The offset grows by at most one a step, as the shorter axis is no longer.
            remainder += twiceMinor;
            if (remainder >= twiceSteps) {
                remainder -= twiceSteps;
                minor += minorStep;
            }
        }
    }

private:
    // Offset along one axis at step i: exact along the longer axis, rounded half up along
    // the shorter one.
    int offset(int delta, int i) const {
        const std::int64_t magnitude = std::abs(delta);
        const std::int64_t rounded = (2 * i * magnitude + steps_) / (2 * std::int64_t{steps_});
        return static_cast<int>(delta < 0 ? -rounded : rounded);
    }

    // The steps whose coordinate along the shorter axis lies in [low, high].
    Range minorRange(int low, int high) const {
        const int start = xMajor() ? from_.y() : from_.x();
        const int delta = xMajor() ? dy_ : dx_;
        // Offsets from the start, as the rounded offset of point() counts them.
        const std::int64_t lowOffset =
            delta >= 0 ? std::int64_t{low} - start : std::int64_t{start} - high;
        const std::int64_t highOffset =
            delta >= 0 ? std::int64_t{high} - start : std::int64_t{start} - low;
        if (delta == 0)
            return lowOffset <= 0 && highOffset >= 0 ? Range{0, steps_} : Range{0, -1};
        // offset(i) = floor((2 i m + s) / 2s) >= L  <=>  i >= ceil((2 s L - s) / 2m), and
        // offset(i) <= H  <=>  i <= floor((2 s H + s - 1) / 2m).
        const std::int64_t m = std::abs(delta);
        const std::int64_t s = steps_;
        const std::int64_t first = ceilDiv(2 * s * lowOffset - s, 2 * m);
        const std::int64_t last = floorDiv(2 * s * highOffset + s - 1, 2 * m);
        return {static_cast<int>(std::clamp<std::int64_t>(first, 0, s + 1)),
                static_cast<int>(std::clamp<std::int64_t>(last, -1, s))};
    }

    static std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
        return a / b - (a % b != 0 && (a < 0) != (b < 0));
    }
    static std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

    QPoint from_;
    int dx_;
    int dy_;
    int steps_;
};
