#include "app/undoshortcuts.h"

#include "app/editordocument.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace {

void addShortcut(QWidget& window, const QKeySequence& keys, EditorDocument& document,
                 void (EditorDocument::*step)()) {
    auto* shortcut = new QShortcut(keys, &window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(true);
    QObject::connect(shortcut, &QShortcut::activated, &document, step);
}

} // namespace

void installUndoShortcuts(QWidget& window, EditorDocument& document) {
    addShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_Z), document, &EditorDocument::undo);
    addShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_Y), document, &EditorDocument::redo);
    addShortcut(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), document,
                &EditorDocument::redo);
}
