#include "editor/toolwindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace toolwindow {

namespace {

void place(QMdiSubWindow& frame, QSize size, Corner corner) {
    QMdiArea* workspace = frame.mdiArea();
    if (!workspace)
        return;
    const QSize room = workspace->viewport()->size();
    frame.resize(size.boundedTo(room));
    const int y = corner == Corner::BottomRight ? std::max(0, room.height() - frame.height()) : 0;
    frame.move(std::max(0, room.width() - frame.width()), y);
}

} // namespace

void toggle(QWidget& window, bool& placed, QSize size, Corner corner) {
    auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    if (!frame)
        return;
    if (!frame->isHidden()) {
        frame->hide();
        return;
    }
    QMdiArea* workspace = frame->mdiArea();
    QMdiSubWindow* active = workspace ? workspace->activeSubWindow() : nullptr;
    if (!placed) {
        placed = true;
        place(*frame, size, corner);
    }
    frame->show();
    // A window shown in the workspace becomes the active one and takes the keyboard; the
    // arrow keys are to scroll the map view still.
    if (active)
        workspace->setActiveSubWindow(active);
    frame->raise();
}

} // namespace toolwindow
