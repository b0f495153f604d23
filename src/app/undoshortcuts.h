#pragma once

class EditorDocument;
class QWidget;

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, anywhere in `window` (a top-level window
// and the windows inside it). They are window shortcuts, not menu items. A focused text
// box claims the same keys for its own text first, so there they undo typing.
void installUndoShortcuts(QWidget& window, EditorDocument& document);
