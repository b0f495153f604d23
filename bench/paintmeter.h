#pragma once

// Counts what a widget paints: the number of paint events and the pixels they cover, so
// that a benchmark can show that a scroll or an edit repaints only what changed.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <cstdint>

class PaintMeter : public QObject {
public:
    explicit PaintMeter(QObject* watched) : QObject(watched) { watched->installEventFilter(this); }

    std::int64_t events = 0;
    std::int64_t pixels = 0;

    void reset() { events = pixels = 0; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++events;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<std::int64_t>(r.width()) * r.height();
        }
        return false;
    }
};
