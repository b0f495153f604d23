#pragma once

#include <QPoint>

// Turns of a mouse wheel counted in whole notches. Fine-grained wheels send fractions of
// a notch; they add up, and what is left over waits for the next turn.
class WheelNotches {
public:
    static constexpr int Notch = 120; // angle delta of one notch, in eighths of a degree

    // Adds an angle delta; returns the whole notches it completes on each axis.
    QPoint add(QPoint delta) {
        rest_ += delta;
        const QPoint whole(rest_.x() / Notch, rest_.y() / Notch);
        rest_ -= whole * Notch;
        return whole;
    }

private:
    QPoint rest_;
};
