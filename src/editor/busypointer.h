#pragma once

#include <QGuiApplication>

// Shows a busy mouse pointer for as long as it lives: the hourglass while a file is read
// or written, the arrow with the hourglass while a window fills itself.
class BusyPointer {
public:
    explicit BusyPointer(Qt::CursorShape shape = Qt::WaitCursor) {
        QGuiApplication::setOverrideCursor(shape);
    }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
