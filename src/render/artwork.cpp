/*
 * Loads the picture sheets from the compiled-in resources and derives from each an opaque twin for
 * plain row copies. The first call of instance() does all of this work, and later calls return the
 * same const object. Each picture passes through load, which returns either premultiplied pixels
 * of the expected size or a placeholder, so the opaque copies can be made without further checks.
 */
#include "render/artwork.h"

#include <QPainter>

namespace {

// A visible stand-in for a picture that is missing from the resources, so that a broken
// build still shows something and never fails.
QImage placeholder(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::black);
    // Lines fall on the left edge of each 16-pixel cell: a width of 96 gives x = 0, 16, ..., 80.
    for (int x = 0; x < width; x += 16)
        p.drawLine(x, 0, x, height - 1);
    for (int y = 0; y < height; y += 16)
        p.drawLine(0, y, width - 1, y);
    return image;
}

QImage load(const char* name, int width, int height, QRgb fallback) {
    QImage image(QString::fromLatin1(":/art/%1").arg(QLatin1String(name)));
    // A picture of the wrong size counts as missing, since the sheets are divided into fixed rows
    // and columns.
    if (image.isNull() || image.width() != width || image.height() != height)
        return placeholder(width, height, fallback);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A premultiplied pixel with its alpha raised to 255 is the picture as it shows over
// black, which is also a valid RGB32 pixel.
QImage opaqueCopy(const QImage& premultiplied) {
    QImage image = premultiplied.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        // The converted image may still share its pixels with the source; the non-const scanLine
        // detaches it first, so the premultiplied original keeps its alpha.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xFF000000;
    }
    // Only the format label changes here, which works because both formats have 32 bits a pixel
    // and every alpha is already 255.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

PictureClip opaqueCopy(const PictureClip& clip) {
    return {opaqueCopy(clip.picture()), clip.rows(), clip.columns()};
}

} // namespace

const Artwork& Artwork::instance() {
    static const Artwork artwork;
    return artwork;
}

// Members are initialised in the order the class declares them: functions must precede
// unknownFunction, which is cut from it, and opaque must come last.
Artwork::Artwork()
    : blocks(load("icons.png", 320, 128, 0xFF406080), 8, 20),
      sprites(load("sprites.png", 96, 32, 0xFF804060), 2, 6),
      shapes(load("shapes.png", 128, 16, 0xFF808080), 1, 8),
      functions(load("functions.png", 160, 48, 0xFF608040), 3, 10),
      unknownIcon(load("unknown-icon.png", 16, 16, 0xFFFF00FF)),
      unknownSprite(load("unknown-sprite.png", 16, 16, 0xFFFF00FF)),
      unknownFunction(functions.cell(UnknownFunctionCell)), opaque{opaqueCopy(blocks),
                                                                   opaqueCopy(sprites),
                                                                   opaqueCopy(shapes),
                                                                   opaqueCopy(functions),
                                                                   opaqueCopy(unknownIcon),
                                                                   opaqueCopy(unknownSprite),
                                                                   opaqueCopy(unknownFunction)} {}

QIcon Artwork::programIcon() const {
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QString::fromLatin1(":/art/appicon-%1.png").arg(size), QSize(size, size));
    return icon;
}
