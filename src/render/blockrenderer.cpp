#include "render/blockrenderer.h"

#include "document/functioncatalogue.h"
#include "render/artwork.h"
#include "render/linewalk.h"
#include "render/parallelbands.h"
#include "render/pixeltarget.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>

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

// The map view draws the opaque copies of the artwork: each cell row is one plain copy.
Picture iconPicture(int icon) {
    const Artwork::Opaque& art = Artwork::instance().opaque;
    // Icons 160..255 have no cell on the sheet; map files may still hold them.
    if (icon < 160 && art.blocks.hasCell(icon))
        return cellOf(art.blocks, icon);
    return whole(art.unknownIcon);
}

Picture shapePicture(int shape) {
    return cellOf(Artwork::instance().opaque.shapes, shape);
}

Picture functionPicture(int index) {
    const Artwork::Opaque& art = Artwork::instance().opaque;
    if (index < qx::FunctionCount && art.functions.hasCell(index))
        return cellOf(art.functions, index);
    return whole(art.unknownFunction);
}

Picture templatePicture(int kind) {
    const Artwork::Opaque& art = Artwork::instance().opaque;
    if (kind >= 1 && kind <= 12 && art.sprites.hasCell(kind - 1))
        return cellOf(art.sprites, kind - 1);
    return whole(art.unknownSprite);
}

Picture blockPicture(const qx::Block& block, qx::Tool toolMode) {
    switch (toolMode) {
    case qx::Tool::Icons:
    case qx::Tool::Sprites:
        return iconPicture(block.icon);
    case qx::Tool::Shapes:
        return shapePicture(block.shape());
    case qx::Tool::Functions: {
        const int f = qx::FunctionIndexOf({block.FunctionByte, block.Param1, block.Param2});
        return f == 0 ? iconPicture(block.icon) : functionPicture(f);
    }
    default:
        return {};
    }
}

// A 32-bit image's pixels, fetched once per drawing call: QImage::scanLine() checks for
// sharing at every call.
struct Pixels {
    QRgb* bits;
    qsizetype stride; // in pixels
    QRect bounds;

    explicit Pixels(QImage& image)
        : bits(reinterpret_cast<QRgb*>(image.bits())),
          stride(image.bytesPerLine() / qsizetype{sizeof(QRgb)}), bounds(image.rect()) {}
    QRgb* at(int x, int y) const { return bits + y * stride + x; }
};

// Combines every pixel of `run` (part of the target or not) with the foreground colour.
void xorRect(const Pixels& target, QRect run) {
    run &= target.bounds;
    for (int y = run.top(); y <= run.bottom(); ++y) {
        QRgb* row = target.at(0, y);
        for (int x = run.left(); x <= run.right(); ++x)
            row[x] ^= BlockRenderer::ForegroundXor;
    }
}

// A 16 x 16 opaque cell ready for row copies; no bits when the picture is of another size
// or format, which then goes through copyPicture.
struct Cell {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
};

Cell cellFor(const Picture& picture) {
    constexpr QSize size(BlockRenderer::BlockSize, BlockRenderer::BlockSize);
    const QImage& image = *picture.image;
    if (picture.rect.size() != size || !image.rect().contains(picture.rect) ||
        image.format() != QImage::Format_RGB32)
        return {};
    const qsizetype stride = image.bytesPerLine();
    return {image.constBits() + picture.rect.y() * stride +
                picture.rect.x() * qsizetype{sizeof(QRgb)},
            stride};
}

// The foreground mark of a block wholly inside the target: the same pixels as
// drawForegroundMark, without clipping each edge.
void markCell(const Pixels& target, QPoint topLeft) {
    constexpr int last = BlockRenderer::BlockSize - 1;
    QRgb* top = target.at(topLeft.x(), topLeft.y());
    QRgb* bottom = top + last * target.stride;
    for (int i = 0; i <= last; ++i) {
        top[i] ^= BlockRenderer::ForegroundXor;
        bottom[i] ^= BlockRenderer::ForegroundXor;
    }
    for (QRgb* row = top + target.stride; row != bottom; row += target.stride) {
        row[0] ^= BlockRenderer::ForegroundXor;
        row[last] ^= BlockRenderer::ForegroundXor;
    }
}

// Every cell a block can show, per layer, looked up by the block's byte, once plain and
// once with the foreground mark already on it, so that a marked block is one copy as well.
// The artwork never changes, so the tables are built once.
struct CellTables {
    struct Layer {
        std::array<Cell, 256> plain;
        std::array<Cell, 256> marked;
    };
    Layer icons;
    Layer shapes;
    Layer functions; // by palette index; 0 ("Do nothing") shows the icon

    CellTables() {
        for (int i = 0; i < 256; ++i) {
            icons.plain[i] = cellFor(iconPicture(i));
            functions.plain[i] = i == 0 ? Cell{} : cellFor(functionPicture(i));
        }
        for (int i = 0; i < 8; ++i)
            shapes.plain[i] = cellFor(shapePicture(i));
        for (Layer* layer : {&icons, &shapes, &functions})
            for (int i = 0; i < 256; ++i)
                layer->marked[i] = markedCopy(layer->plain[i]);
    }

    static const CellTables& instance() {
        static const CellTables tables;
        return tables;
    }

    Cell cell(const qx::Block& block, qx::Tool toolMode, bool marked) const {
        const auto pick = [marked](const Layer& layer, int i) {
            return marked ? layer.marked[i] : layer.plain[i];
        };
        switch (toolMode) {
        case qx::Tool::Icons:
        case qx::Tool::Sprites:
            return pick(icons, block.icon);
        case qx::Tool::Shapes:
            return pick(shapes, block.shape());
        case qx::Tool::Functions: {
            const int f = qx::FunctionIndexOf({block.FunctionByte, block.Param1, block.Param2});
            return f == 0 ? pick(icons, block.icon) : pick(functions, f);
        }
        default:
            return {};
        }
    }

private:
    // The marked cells live in images of their own, kept for the tables' lifetime; cells
    // shown for many bytes (the unknown markers) are marked once.
    Cell markedCopy(const Cell& plain) {
        if (!plain.bits)
            return {};
        if (const auto found = markedByPlain_.find(plain.bits); found != markedByPlain_.end())
            return found->second;
        constexpr int size = BlockRenderer::BlockSize;
        QImage& image = markedImages_.emplace_back(size, size, QImage::Format_RGB32);
        for (int row = 0; row < size; ++row)
            std::memcpy(image.scanLine(row), plain.bits + row * plain.stride, size * sizeof(QRgb));
        markCell(Pixels(image), QPoint(0, 0));
        const Cell marked{image.constBits(), image.bytesPerLine()};
        markedByPlain_.emplace(plain.bits, marked);
        return marked;
    }

    std::deque<QImage> markedImages_; // a deque never moves what it holds
    std::map<const uchar*, Cell> markedByPlain_;
};

void copyCell(const Pixels& target, QPoint topLeft, const Cell& cell) {
    constexpr auto rowBytes = std::size_t{BlockRenderer::BlockSize} * sizeof(QRgb);
    const uchar* s = cell.bits;
    QRgb* d = target.at(topLeft.x(), topLeft.y());
    for (int row = 0; row < BlockRenderer::BlockSize; ++row, s += cell.stride, d += target.stride)
        std::memcpy(d, s, rowBytes);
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
    if (source.format() == QImage::Format_RGB32) {
        // Already opaque: every row is a plain copy.
        const auto bytes = static_cast<std::size_t>(width) * sizeof(QRgb);
        for (int row = 0; row < drawn.height(); ++row, s += sourceStride, d += targetStride)
            std::memcpy(d, s, bytes);
        return;
    }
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
    const Pixels pixels(target);
    const LineWalk line(from, to);
    // Only the steps that land inside the target are visited, so a path running far
    // outside the view costs no more than one across it.
    const QRgb pixel = colour | Opaque;
    line.walk(line.rangeIn(pixels.bounds), [&](int x, int y) { *pixels.at(x, y) = pixel; });
}

bool BlockRenderer::drawBlockPicture(QImage& target, QPoint topLeft, const qx::Block& block,
                                     qx::Tool toolMode) {
    const Picture picture = blockPicture(block, toolMode);
    if (!picture.image)
        return false;
    copyPicture(target, topLeft, *picture.image, picture.rect);
    return true;
}

void BlockRenderer::drawForegroundMark(QImage& target, QPoint topLeft) {
    prepareTarget(target);
    const Pixels pixels(target);
    const int last = BlockSize - 1;
    const int left = topLeft.x();
    const int top = topLeft.y();
    // Each pixel of the outline once, so that a second mark undoes the first exactly.
    xorRect(pixels, QRect(left, top, BlockSize, 1));
    xorRect(pixels, QRect(left, top + last, BlockSize, 1));
    xorRect(pixels, QRect(left, top + 1, 1, BlockSize - 2));
    xorRect(pixels, QRect(left + last, top + 1, 1, BlockSize - 2));
}

void BlockRenderer::paintBlock(QImage& target, QPoint topLeft, const qx::MapDocument& doc, int x,
                               int y, qx::Tool toolMode, bool highlight) {
    if (!doc.contains(x, y))
        return;
    const qx::Block& block = doc.block(x, y);
    if (drawBlockPicture(target, topLeft, block, toolMode) && highlight && block.foreground())
        drawForegroundMark(target, topLeft);
}

namespace {

// Blocks of `drawn`, all inside the map, the first at `first` of the target.
void paintBlockRows(QImage& target, QPoint first, const qx::MapDocument& doc, QRect drawn,
                    qx::Tool toolMode, bool highlight) {
    constexpr int BlockSize = BlockRenderer::BlockSize;
    const CellTables& cells = CellTables::instance();
    const Pixels pixels(target);
    // Blocks that lie partly outside the target, and pictures that are not plain cells,
    // take the general path; the view's blocks all lie inside, which is checked once.
    const bool inside = pixels.bounds.contains(QRect(first, drawn.size() * BlockSize));
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        const qx::Block* row = &doc.block(0, y);
        for (int x = drawn.left(); x <= drawn.right(); ++x) {
            const QPoint at = first + QPoint(x - drawn.left(), y - drawn.top()) * BlockSize;
            const qx::Block& block = row[x];
            const Cell cell = cells.cell(block, toolMode, highlight && block.foreground());
            if (!cell.bits ||
                (!inside && !pixels.bounds.contains(QRect(at, QSize(BlockSize, BlockSize))))) {
                BlockRenderer::paintBlock(target, at, doc, x, y, toolMode, highlight);
                continue;
            }
            copyCell(pixels, at, cell);
        }
    }
}

} // namespace

void BlockRenderer::paintBlocks(QImage& target, QPoint topLeft, const qx::MapDocument& doc,
                                QRect blocks, qx::Tool toolMode, bool highlight) {
    const QRect drawn = blocks & QRect(0, 0, doc.MapWidth, doc.MapHeight);
    if (drawn.isEmpty())
        return;
    prepareTarget(target);
    if (target.isNull())
        return;
    const QPoint first = topLeft + (drawn.topLeft() - blocks.topLeft()) * BlockSize;
    // A band of block rows a thread: each writes only its own rows of the target.
    ParallelBands::runOver(
        target, drawn.height(),
        ParallelBands::leastRowsFor(qint64{drawn.width()} * BlockSize * BlockSize, drawn.height()),
        [&](QImage& band, int firstRow, int rows) {
            paintBlockRows(band, first + QPoint(0, firstRow * BlockSize), doc,
                           QRect(drawn.left(), drawn.top() + firstRow, drawn.width(), rows),
                           toolMode, highlight);
        });
}

void BlockRenderer::drawSprites(QImage& target, QPoint origin, const qx::SpriteList& templates) {
    constexpr QPoint centre(BlockSize / 2, BlockSize / 2);
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const qx::SpriteRecord& t = templates[i];
        // A kind without a picture (only found in map files) shows the unknown marker, so
        // that the designer can find the template and its path and remove it.
        const Picture picture = templatePicture(t.Kind);
        const QPoint start = origin + QPoint(t.X, t.Y);
        copyPicture(target, start, *picture.image, picture.rect);
        QPoint current = start + centre;
        for (const qx::PathNode& node : templates.nodes(i)) {
            const QPoint next = origin + QPoint(node.X, node.Y) + centre;
            drawLine(target, current, next, PathColour);
            current = next;
        }
    }
}

BlockRenderer::SpritePicture BlockRenderer::spritePicture(std::uint8_t kind) {
    const Picture picture = templatePicture(kind);
    return {picture.image, picture.rect};
}

BlockRenderer::SpritePicture BlockRenderer::opaqueBlockPicture(const qx::Block& block,
                                                               qx::Tool toolMode) {
    const Picture picture = blockPicture(block, toolMode);
    return {picture.image, picture.rect};
}

QRect BlockRenderer::spriteBounds(QPoint origin, const qx::SpriteRecord& sprite,
                                  std::span<const qx::PathNode> path) {
    // The path runs between block centres, so the cells at its ends hold it.
    QRect cells(QPoint(sprite.X, sprite.Y), QSize(BlockSize, BlockSize));
    for (const qx::PathNode& node : path)
        cells |= QRect(QPoint(node.X, node.Y), QSize(BlockSize, BlockSize));
    return cells.translated(origin);
}

QImage BlockRenderer::renderMap(const qx::MapDocument& doc, qx::Tool toolMode, bool highlight) {
    QImage image(doc.MapWidth * BlockSize, doc.MapHeight * BlockSize, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::black);
    for (int y = 0; y < doc.MapHeight; ++y)
        for (int x = 0; x < doc.MapWidth; ++x)
            paintBlock(image, {x * BlockSize, y * BlockSize}, doc, x, y, toolMode, highlight);
    if (toolMode == qx::Tool::Sprites)
        drawSprites(image, {0, 0}, doc.SpriteTemplates);
    return image;
}
