#pragma once

#include "palettes/pictureclip.h"

#include <QIcon>
#include <QImage>

// The game's pictures, loaded once from the compiled-in resources and never changed.
// Sheets are kept premultiplied so that opaque cells copy without blending.
class Artwork {
public:
    static const Artwork& instance();

    PictureClip blocks;    // icon sheet, 20 x 8 cells
    PictureClip sprites;   // sprite sheet, 6 x 2 cells; cell kind - 1
    PictureClip shapes;    // the eight shape pictures in a row
    PictureClip functions; // 10 x 3 cells: the 27 pictograms, then the unknown marker
    QImage unknownIcon;    // drawn for icons 160..255
    QImage unknownSprite;  // drawn for kinds outside 1..12
    QImage unknownFunction;

    QIcon programIcon() const;

    static constexpr int UnknownFunctionCell = 27;

private:
    Artwork();
};
