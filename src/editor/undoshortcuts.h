#pragma once

#include <functional>

class EditorDocument;
class QWidget;

enum class HistoryMove { Undo, Redo };

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, anywhere in `window` (a top-level window
// and the windows inside it). They are window shortcuts, not menu items, so they work
// while the menus are locked. A focused text box claims the same keys for its own text
// first, so there they undo typing. `beforeStep`, when given, runs before each undo or
// redo: a window ends an edit in progress there, such as a stroke of the mouse. `allowStep`,
// when given, is asked first and may refuse the step, telling the user why.
void installUndoShortcuts(QWidget& window, EditorDocument& document,
                          std::function<void()> beforeStep = {},
                          std::function<bool(HistoryMove)> allowStep = {});

// Whether the next undo or redo of `document` would leave a sprite path open: undoing the
// place that completed a path, or any place of one, opens it again; redoing the creation
// of a template that takes a path, or a place that is not its last, opens it.
bool stepOpensPath(const EditorDocument& document, HistoryMove move);
