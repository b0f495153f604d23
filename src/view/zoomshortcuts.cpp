#include "view/zoomshortcuts.h"

#include "view/frmmapedit.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <initializer_list>

namespace {

template <typename Action>
void addShortcuts(QWidget& window, std::initializer_list<QKeyCombination> keys, frmMapEdit& view,
                  Action action) {
    for (const QKeyCombination key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), &window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &view, [&view, action] { action(view); });
    }
}

} // namespace

void installZoomShortcuts(QWidget& window, frmMapEdit& view) {
    addShortcuts(window, {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}, view,
                 [](frmMapEdit& v) { v.zoomIn(); });
    addShortcuts(window, {Qt::CTRL | Qt::Key_Minus}, view, [](frmMapEdit& v) { v.zoomOut(); });
    addShortcuts(window, {Qt::CTRL | Qt::Key_0}, view, [](frmMapEdit& v) { v.resetZoom(); });
    addShortcuts(window, {Qt::CTRL | Qt::Key_9}, view, [](frmMapEdit& v) { v.fitMapInView(); });
    addShortcuts(window, {Qt::CTRL | Qt::Key_G}, view, [](frmMapEdit& v) { v.toggleGrid(); });
    addShortcuts(window, {Qt::CTRL | Qt::Key_L}, view, [](frmMapEdit& v) { v.toggleReferences(); });
}
