#pragma once

class frmMapEdit;
class QWidget;

// Ctrl + "+" (or "=") zooms the map view in and Ctrl + "-" out, around the view's centre;
// Ctrl + 0 returns to 100 %; Ctrl + 9 fits the whole map in the view as far as the levels
// allow; Ctrl + G shows or hides the block grid; Ctrl + L the references of every function
// block in view. Window shortcuts of
// `window`, not menu items, so they work anywhere in the editor and while the menus are
// locked for a path.
void installZoomShortcuts(QWidget& window, frmMapEdit& view);
