#pragma once

#include <QRect>

// Window positions and sizes are designed in twips, 15 to a pixel.
constexpr int TwipsPerPixel = 15;
constexpr int fromTwips(int twips) {
    return twips / TwipsPerPixel;
}
constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height));
}
