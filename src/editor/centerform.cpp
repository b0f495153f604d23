#include "editor/centerform.h"

#include "document/qxrked.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

bool hasFrame(const QWidget& window) {
    return window.frameGeometry().size() != window.size();
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The outer size once the window manager has framed the window; before that the
    // window's own size is all there is.
    const QSize size = window.frameGeometry().size().expandedTo(window.size());
    const qx::Position p =
        qx::centerFormPosition(area.width(), area.height(), size.width(), size.height());
    window.move(area.left() + static_cast<int>(std::floor(p.left)),
                area.top() + static_cast<int>(std::floor(p.top)));
}

// A window placed before it is shown has no frame yet, so it was centred by its inner
// size and would stand half a title bar low. This centres it once more, by its outer
// size, as soon as the window manager has framed it.
class CentreWhenFramed : public QObject {
public:
    explicit CentreWhenFramed(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QStringLiteral("CentreWhenFramed"));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (watched == &window_ &&
            (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
             type == QEvent::WindowActivate) &&
            window_.isVisible() && hasFrame(window_)) {
            window_.removeEventFilter(this);
            centreOnScreen(window_);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
};

} // namespace

void CenterForm(QWidget& window) {
    centreOnScreen(window);
    if (window.isWindow() && !hasFrame(window) &&
        !window.findChild<QObject*>(QStringLiteral("CentreWhenFramed"), Qt::FindDirectChildrenOnly))
        new CentreWhenFramed(window);
}
