#pragma once

class QPushButton;
class QWidget;

// Gives the buttons of a window the keys of every desktop: a button with the focus takes
// Enter and Space itself, and Enter anywhere else in the window presses `defaultButton`.
// A window without a default button (nullptr) gives Enter to no button but a focused one.
// The same in dialogs and in windows that are not dialogs. Call it once all the window's
// buttons exist.
void SetButtonKeys(QWidget& window, QPushButton* defaultButton);
