#include "app/centerform.h"

#include "document/qxrked.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

void CenterForm(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window.frameGeometry().size().expandedTo(window.size());
    const qx::Position p =
        qx::centerFormPosition(area.width(), area.height(), size.width(), size.height());
    window.move(area.left() + static_cast<int>(std::floor(p.left)),
                area.top() + static_cast<int>(std::floor(p.top)));
}
