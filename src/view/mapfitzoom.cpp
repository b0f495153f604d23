#include "view/mapfitzoom.h"

#include "view/mapviewlayout.h"

ViewZoom fitMapZoom(QSize windowOuter, int mapWidth, int mapHeight) {
    // The layout decides what the window shows at each level: trying the levels from
    // the highest down keeps the choice and the view's own layout the same.
    const ViewZoom lowest = *ViewZoom::ofPercent(ViewZoom::Levels.front());
    for (auto level = ViewZoom::Levels.rbegin(); level != ViewZoom::Levels.rend(); ++level) {
        const ViewZoom zoom = *ViewZoom::ofPercent(*level);
        const auto layout =
            MapViewLayout::forWindow(windowOuter, mapWidth, mapHeight, zoom.blockPixels());
        if (!layout)
            return lowest;
        if (!layout->horizontal.shown && !layout->vertical.shown)
            return zoom;
    }
    return lowest;
}
