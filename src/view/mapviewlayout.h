#pragma once

#include <QRect>
#include <QSize>
#include <optional>

// Where the map view places its picture and scroll bars for a window of a given outer
// size and a map of a given size: a drawing area of whole blocks, no wider or higher
// than the map, with a scroll bar along each side that the map overflows.
struct MapViewLayout {
    struct ScrollRange {
        bool shown = false;
        int maximum = 0;
        int pageStep = 1;
    };

    QRect picture; // outer rectangle, border included
    QRect horizontalBar;
    QRect verticalBar;
    int viewWidth = 0; // whole blocks shown
    int viewHeight = 0;
    ScrollRange horizontal;
    ScrollRange vertical;

    static constexpr int PictureLeft = 8;
    static constexpr int PictureTop = 8;
    static constexpr int BarThickness = 17;
    static constexpr int MinimumWindowSize = 64;

    // nullopt for a window lower or narrower than 64 pixels: the layout stays as it was.
    // `blockPixels` is a block's size on screen, 16 at 100 %.
    static std::optional<MapViewLayout> forWindow(QSize outer, int mapWidth, int mapHeight,
                                                  int blockPixels = 16);
};
