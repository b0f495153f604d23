/*
 * Turns a key press into new values for two scroll bars and reports whether the key was one it
 * handles.
 */
#include "view/scrollkeys.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

// setValue() clamps to the bar's range, so with a minimum of 0, a value of 2 and -10 steps end at
// 0.
void stepBy(QScrollBar& bar, int steps) {
    bar.setValue(bar.value() + steps);
}

} // namespace

bool scrollByKey(const QKeyEvent& event, QScrollBar& horizontal, QScrollBar& vertical) {
    // Read only by Home and End; the other keys scroll the same with or without Ctrl.
    const bool control = event.modifiers() & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Left:
        stepBy(horizontal, -1);
        return true;
    case Qt::Key_Right:
        stepBy(horizontal, 1);
        return true;
    case Qt::Key_Up:
        stepBy(vertical, -1);
        return true;
    case Qt::Key_Down:
        stepBy(vertical, 1);
        return true;
    case Qt::Key_PageUp:
        stepBy(vertical, -vertical.pageStep());
        return true;
    case Qt::Key_PageDown:
        stepBy(vertical, vertical.pageStep());
        return true;
    case Qt::Key_Home:
        horizontal.setValue(horizontal.minimum());
        if (control)
            vertical.setValue(vertical.minimum());
        return true;
    case Qt::Key_End:
        horizontal.setValue(horizontal.maximum());
        if (control)
            vertical.setValue(vertical.maximum());
        return true;
    default:
        // Neither bar has been touched here, whereas a handled key returns true even if its bar
        // was already at the end.
        return false;
    }
}
