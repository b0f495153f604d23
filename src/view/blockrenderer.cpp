#include "view/blockrenderer.h"

#include "functions/functioncatalogue.h"
#include "palettes/artwork.h"
#include "view/linewalk.h"

#include <algorithm>

namespace {

constexpr QRgb Opaque = 0xFF000000;

// A picture to draw: a whole image or one cell of a sheet.
struct Picture {
    const QImage* image = nullptr;
    QRect rect;
};

Picture whole(const QImage& image) {
    return {&image, image.rect()};
}

Picture cellOf(const PictureClip& clip, int index) {
    return {&clip.picture(), clip.cellRect(index)};
}

Picture iconPicture(int icon) {
    const Artwork& art = Artwork::instance();
    // Icons 160..255 have no cell on the sheet; map files may still hold them.
    if (icon < 160 && art.blocks.hasCell(icon))
        return cellOf(art.blocks, icon);
    return whole(art.unknownIcon);
}

Picture shapePicture(int shape) {
    return cellOf(Artwork::instance().shapes, shape);
}

Picture functionPicture(int index) {
    const Artwork& art = Artwork::instance();
    if (index < qx::FunctionCount && art.functions.hasCell(index))
        return cellOf(art.functions, index);
    return whole(art.unknownFunction);
}

Picture spritePicture(int kind) {
    const Artwork& art = Artwork::instance();
    if (kind >= 1 && kind <= 12 && art.sprites.hasCell(kind - 1))
        return cellOf(art.sprites, kind - 1);
    return whole(art.unknownSprite);
}

Picture blockPicture(const qx::Block& block, std::uint8_t toolMode) {
    switch (toolMode) {
    case 0:
    case 3:
        return iconPicture(block.icon);
    case 1:
        return shapePicture(block.shape());
    case 2: {
        const int f = qx::FunctionIndexOf({block.FunctionByte, block.Param1, block.Param2});
        return f == 0 ? iconPicture(block.icon) : functionPicture(f);
    }
    default:
        return {};
    }
}

bool isPixelFormat(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

// Every routine writes 0xAARRGGBB words; a target of another format is converted once.
void prepareTarget(QImage& target) {
    if (!target.isNull() && !isPixelFormat(target))
        target = target.convertToFormat(QImage::Format_RGB32);
}

QRgb* pixelRow(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

void xorPixel(QImage& target, int x, int y) {
    if (target.rect().contains(x, y))
        pixelRow(target, y)[x] ^= BlockRenderer::ForegroundXor;
}

} // namespace

void BlockRenderer::copyPicture(QImage& target, QPoint topLeft, const QImage& source,
                                QRect sourceRect) {
    prepareTarget(target);
    const QRect wanted = sourceRect;
    sourceRect &= source.rect();
    topLeft += sourceRect.topLeft() - wanted.topLeft();
    const QRect drawn = QRect(topLeft, sourceRect.size()) & target.rect();
    if (drawn.isEmpty())
        return;
    if (source.format() != QImage::Format_ARGB32_Premultiplied &&
        source.format() != QImage::Format_RGB32) {
        const QImage converted =
            source.copy(sourceRect).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        copyPicture(target, topLeft, converted, converted.rect());
        return;
    }
    const QPoint from = sourceRect.topLeft() + (drawn.topLeft() - topLeft);
    const qsizetype sourceStride = source.bytesPerLine();
    const qsizetype targetStride = target.bytesPerLine();
    const uchar* s = source.constBits() + from.y() * sourceStride + from.x() * sizeof(QRgb);
    uchar* d = target.bits() + drawn.y() * targetStride + drawn.x() * sizeof(QRgb);
    const int width = drawn.width();
    for (int row = 0; row < drawn.height(); ++row, s += sourceStride, d += targetStride) {
        const auto* sourceRow = reinterpret_cast<const QRgb*>(s);
        auto* targetRow = reinterpret_cast<QRgb*>(d);
        // Premultiplied pixels made opaque are the picture as it shows over black.
        for (int i = 0; i < width; ++i)
            targetRow[i] = sourceRow[i] | Opaque;
    }
}

void BlockRenderer::drawLine(QImage& target, QPoint from, QPoint to, QRgb colour) {
    prepareTarget(target);
    const QRect box(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                    QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
    if (!box.intersects(target.rect()))
        return;
    const LineWalk line(from, to);
    // Only the steps whose longer-axis coordinate lies inside the target are visited, so
    // a path running far outside the view costs no more than one across it.
    const LineWalk::Range range = line.xMajor() ? line.majorRange(0, target.width() - 1)
                                                : line.majorRange(0, target.height() - 1);
    const QRgb pixel = colour | Opaque;
    for (int i = range.first; i <= range.last; ++i) {
        const QPoint p = line.point(i);
        if (target.rect().contains(p))
            pixelRow(target, p.y())[p.x()] = pixel;
    }
}

bool BlockRenderer::drawBlockPicture(QImage& target, QPoint topLeft, const qx::Block& block,
                                     std::uint8_t toolMode) {
    const Picture picture = blockPicture(block, toolMode);
    if (!picture.image)
        return false;
    copyPicture(target, topLeft, *picture.image, picture.rect);
    return true;
}

void BlockRenderer::drawForegroundMark(QImage& target, QPoint topLeft) {
    prepareTarget(target);
    const int last = BlockSize - 1;
    // Each pixel of the outline once, so that a second mark undoes the first exactly.
    if (target.rect().contains(QRect(topLeft, QSize(BlockSize, BlockSize)))) {
        const qsizetype stride = target.bytesPerLine() / qsizetype{sizeof(QRgb)};
        QRgb* top = reinterpret_cast<QRgb*>(target.bits()) + topLeft.y() * stride + topLeft.x();
        QRgb* bottom = top + last * stride;
        for (int i = 0; i < BlockSize; ++i) {
            top[i] ^= ForegroundXor;
            bottom[i] ^= ForegroundXor;
        }
        for (QRgb* row = top + stride; row != bottom; row += stride) {
            row[0] ^= ForegroundXor;
            row[last] ^= ForegroundXor;
        }
        return;
    }
    const int left = topLeft.x();
    const int top = topLeft.y();
    for (int i = 0; i < BlockSize; ++i) {
        xorPixel(target, left + i, top);
        xorPixel(target, left + i, top + last);
    }
    for (int i = 1; i < last; ++i) {
        xorPixel(target, left, top + i);
        xorPixel(target, left + last, top + i);
    }
}

void BlockRenderer::paintBlock(QImage& target, QPoint topLeft, const qx::MapDocument& doc, int x,
                               int y, std::uint8_t toolMode, bool highlight) {
    if (!doc.contains(x, y))
        return;
    const qx::Block& block = doc.block(x, y);
    if (drawBlockPicture(target, topLeft, block, toolMode) && highlight && block.foreground())
        drawForegroundMark(target, topLeft);
}

void BlockRenderer::drawSprites(QImage& target, QPoint origin, const qx::SpriteList& templates) {
    constexpr QPoint centre(BlockSize / 2, BlockSize / 2);
    for (const qx::SpriteRecord& t : templates) {
        // A kind without a picture (only found in map files) shows the unknown marker, so
        // that the designer can find the template and its path and remove it.
        const Picture picture = spritePicture(t.Kind);
        const QPoint start = origin + QPoint(t.X, t.Y);
        copyPicture(target, start, *picture.image, picture.rect);
        QPoint current = start + centre;
        for (const qx::PathNode& node : t.Nodes) {
            const QPoint next = origin + QPoint(node.X, node.Y) + centre;
            drawLine(target, current, next, PathColour);
            current = next;
        }
    }
}

QImage BlockRenderer::renderMap(const qx::MapDocument& doc, std::uint8_t toolMode, bool highlight) {
    QImage image(doc.MapWidth * BlockSize, doc.MapHeight * BlockSize, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::black);
    for (int y = 0; y < doc.MapHeight; ++y)
        for (int x = 0; x < doc.MapWidth; ++x)
            paintBlock(image, {x * BlockSize, y * BlockSize}, doc, x, y, toolMode, highlight);
    if (toolMode == 3)
        drawSprites(image, {0, 0}, doc.SpriteTemplates);
    return image;
}
