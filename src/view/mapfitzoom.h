#pragma once

#include "view/viewzoom.h"

#include <QSize>

// The largest zoom level at which the map view, in a window of outer size `windowOuter`,
// shows the whole map of `mapWidth` x `mapHeight` blocks, so that neither scroll bar is
// needed; the lowest level when the map fits at none, or the window is too small to lay
// out.
ViewZoom fitMapZoom(QSize windowOuter, int mapWidth, int mapHeight);
