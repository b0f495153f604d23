#pragma once

#include <QPoint>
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

private:
    // Offset along one axis at step i: exact along the longer axis, rounded half up along
    // the shorter one.
    int offset(int delta, int i) const {
        const std::int64_t magnitude = std::abs(delta);
        const std::int64_t rounded = (2 * i * magnitude + steps_) / (2 * std::int64_t{steps_});
        return static_cast<int>(delta < 0 ? -rounded : rounded);
    }

    QPoint from_;
    int dx_;
    int dy_;
    int steps_;
};
