#pragma once

#include "render/pictureclip.h"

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

    // The same pictures as they show over black, every pixel opaque, in Format_RGB32: the
    // format of the map view's image, so that the map view copies a cell row as it is.
    struct Opaque {
        PictureClip blocks;
        PictureClip sprites;
        PictureClip shapes;
        PictureClip functions;
        QImage unknownIcon;
        QImage unknownSprite;
        QImage unknownFunction;
    };
    Opaque opaque;

    QIcon programIcon() const;

    static constexpr int UnknownFunctionCell = 27;

private:
    Artwork();
};
