#include "app/undoshortcuts.h"

#include "app/editordocument.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <utility>

namespace {

void addShortcut(QWidget& window, const QKeySequence& keys, EditorDocument& document,
                 void (EditorDocument::*step)(), const std::function<void()>& beforeStep) {
    auto* shortcut = new QShortcut(keys, &window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(true);
    QObject::connect(shortcut, &QShortcut::activated, &document, [&document, step, beforeStep] {
        if (beforeStep)
            beforeStep();
        (document.*step)();
    });
}

} // namespace

void installUndoShortcuts(QWidget& window, EditorDocument& document,
                          std::function<void()> beforeStep) {
    addShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_Z), document, &EditorDocument::undo,
                beforeStep);
    addShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_Y), document, &EditorDocument::redo,
                beforeStep);
    addShortcut(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), document,
                &EditorDocument::redo, beforeStep);
}
