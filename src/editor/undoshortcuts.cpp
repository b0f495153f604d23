#include "editor/undoshortcuts.h"

#include "document/commands/addpathnodecommand.h"
#include "document/commands/addtemplatecommand.h"
#include "editor/editordocument.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <optional>
#include <utility>

namespace {

struct StepHooks {
    std::function<void()> before;
    std::function<bool(HistoryMove)> allow;
};

void addShortcut(QWidget& window, const QKeySequence& keys, EditorDocument& document,
                 HistoryMove move, const StepHooks& hooks) {
    auto* shortcut = new QShortcut(keys, &window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(true);
    QObject::connect(shortcut, &QShortcut::activated, &document, [&document, move, hooks] {
        if (hooks.allow && !hooks.allow(move))
            return;
        if (hooks.before)
            hooks.before();
        if (move == HistoryMove::Undo)
            document.undo();
        else
            document.redo();
    });
}

// Whether a path is open after `command` is undone or redone, or nullopt when the command
// leaves that as it was. Only the sprite tool's steps open and close paths: a template is
// created while no path is open and a place is added while one is, so undoing a creation
// never opens a path, and undoing a place always leaves one open.
std::optional<bool> pathOpenAfter(const qx::EditCommand& command, HistoryMove move) {
    const bool undo = move == HistoryMove::Undo;
    if (dynamic_cast<const qx::AddTemplateCommand*>(&command))
        return undo ? false : command.change().editingTemplate;
    if (dynamic_cast<const qx::AddPathNodeCommand*>(&command))
        return undo ? true : !command.change().editingTemplate;
    return std::nullopt;
}

} // namespace

void installUndoShortcuts(QWidget& window, EditorDocument& document,
                          std::function<void()> beforeStep,
                          std::function<bool(HistoryMove)> allowStep) {
    const StepHooks hooks{std::move(beforeStep), std::move(allowStep)};
    addShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_Z), document, HistoryMove::Undo, hooks);
    addShortcut(window, QKeySequence(Qt::CTRL | Qt::Key_Y), document, HistoryMove::Redo, hooks);
    addShortcut(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), document, HistoryMove::Redo,
                hooks);
}

bool stepOpensPath(const EditorDocument& document, HistoryMove move) {
    const qx::EditHistory& history = document.history();
    const qx::EditCommand* next =
        move == HistoryMove::Undo ? history.nextUndo() : history.nextRedo();
    if (!next)
        return false;
    return pathOpenAfter(*next, move).value_or(document.state().placingPath());
}
