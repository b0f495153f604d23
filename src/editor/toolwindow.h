#pragma once

#include <QSize>
#include <Qt>

class QWidget;

// What the tool windows of the workspace share (History, Problems, Overview): a
// frame with a title and a close button, hidden until a window shortcut shows it, and
// shown without taking the keyboard from the window that has it.
namespace toolwindow {

// A frame with a title and a close button, which hides the window.
// (The workspace draws the close button only with the window menu.)
constexpr Qt::WindowFlags FrameFlags = Qt::SubWindow | Qt::CustomizeWindowHint |
                                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                       Qt::WindowCloseButtonHint;

// Where in the workspace a tool window opens the first time.
enum class Corner { TopRight, BottomRight };

// Shows the hidden frame of `window` on top of the workspace, leaving the keyboard with
// the window that has it, or hides the shown frame. The first time (`placed` still false)
// the frame gets `size` and goes to `corner`, away from the palettes. Nothing for a window
// that is not in the workspace.
void toggle(QWidget& window, bool& placed, QSize size, Corner corner);

} // namespace toolwindow
