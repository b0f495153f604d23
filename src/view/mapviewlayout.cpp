#include "view/mapviewlayout.h"

#include <algorithm>

namespace {

constexpr int Border = 4; // two pixels each side

// Margins of the window around the picture: the picture's left or top, the bar and the
// frame.
constexpr int WidthMargin = 40;
constexpr int HeightMargin = 70;

// The outer picture size along one axis: whole blocks that fit the window, no more than
// the map has. Integer division truncates toward zero, as the layout wants for the
// negative room of very low windows (a drawing area of height 0).
int pictureExtent(int windowExtent, int margin, int mapExtent, int block) {
    const int fitted = (windowExtent - margin) / block * block + Border;
    if ((fitted + block - 1) / block > mapExtent)
        return mapExtent * block + Border;
    return fitted;
}

MapViewLayout::ScrollRange scrollRange(int viewExtent, int mapExtent) {
    if (viewExtent >= mapExtent)
        return {};
    // A view of one block or none has no half to page by; a bar needs a step of 1.
    return {true, mapExtent - viewExtent, std::max(viewExtent / 2, 1)};
}

} // namespace

std::optional<MapViewLayout> MapViewLayout::forWindow(QSize outer, int mapWidth, int mapHeight,
                                                      int blockPixels) {
    if (outer.width() < MinimumWindowSize || outer.height() < MinimumWindowSize)
        return std::nullopt;
    MapViewLayout layout;
    const int width = pictureExtent(outer.width(), WidthMargin, mapWidth, blockPixels);
    const int height = pictureExtent(outer.height(), HeightMargin, mapHeight, blockPixels);
    layout.picture = QRect(PictureLeft, PictureTop, width, height);
    layout.verticalBar = QRect(PictureLeft + width + 1, PictureTop, BarThickness, height);
    layout.horizontalBar = QRect(PictureLeft, PictureTop + height + 1, width, BarThickness);
    // The border's 4 pixels are no block at 16 pixels a block, but would be one at 4.
    layout.viewWidth = (width - Border) / blockPixels;
    layout.viewHeight = (height - Border) / blockPixels;
    layout.horizontal = scrollRange(layout.viewWidth, mapWidth);
    layout.vertical = scrollRange(layout.viewHeight, mapHeight);
    return layout;
}
