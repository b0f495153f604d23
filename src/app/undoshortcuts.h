#pragma once

#include <functional>

class EditorDocument;
class QWidget;

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, anywhere in `window` (a top-level window
// and the windows inside it). They are window shortcuts, not menu items, so they work
// while the menus are locked. A focused text box claims the same keys for its own text
// first, so there they undo typing. `beforeStep`, when given, runs before each undo or
// redo: a window ends an edit in progress there, such as a stroke of the mouse.
void installUndoShortcuts(QWidget& window, EditorDocument& document,
                          std::function<void()> beforeStep = {});
