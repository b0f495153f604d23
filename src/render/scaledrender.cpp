#include "render/scaledrender.h"

#include "render/blockrenderer.h"
#include "render/parallelbands.h"
#include "render/pixeltarget.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int Block = BlockRenderer::BlockSize;
constexpr QRgb Black = 0xFF000000;

QRgb* pixelRow(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

const QRgb* pixelRow(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// The pixel (x, y) of a 16 x 16 block picture, black where the layer draws nothing.
QRgb cellPixel(const BlockRenderer::SpritePicture& picture, int x, int y) {
    if (!picture.image)
        return Black;
    return pixelRow(*picture.image, picture.rect.y() + y)[picture.rect.x() + x] | Black;
}

// A one-pixel outline of `square` combined with the foreground colour, each pixel once.
void xorOutline(QImage& target, QRect square) {
    const QRect drawn = square & target.rect();
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        QRgb* row = pixelRow(target, y);
        const bool edgeRow = y == square.top() || y == square.bottom();
        for (int x = drawn.left(); x <= drawn.right(); ++x)
            if (edgeRow || x == square.left() || x == square.right())
                row[x] ^= BlockRenderer::ForegroundXor;
    }
}

// x / n rounded down, for n > 0.
int floorDiv(int x, int n) {
    return x / n - (x % n != 0 && x < 0);
}

// A template's picture at map pixel `at`, reduced into `target` whose pixel (0, 0) shows
// map pixel `origin` reduced: each target pixel whose sample point (as paintReduced
// samples) falls on the picture takes the picture's pixel there, as it shows over black.
void sampleSpritePicture(QImage& target, QPoint origin, QPoint at, int factor,
                         const BlockRenderer::SpritePicture& picture) {
    QImage converted;
    const QImage* source = picture.image;
    if (source->format() != QImage::Format_RGB32 &&
        source->format() != QImage::Format_ARGB32_Premultiplied) {
        converted = source->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        source = &converted;
    }
    // Target pixel x samples map pixel origin.x + x * factor + factor / 2.
    const QPoint first = at - origin - QPoint(factor / 2, factor / 2);
    const int left = std::max(floorDiv(first.x() + factor - 1, factor), 0);
    const int top = std::max(floorDiv(first.y() + factor - 1, factor), 0);
    const int right =
        std::min(floorDiv(first.x() + picture.rect.width() - 1, factor), target.width() - 1);
    const int bottom =
        std::min(floorDiv(first.y() + picture.rect.height() - 1, factor), target.height() - 1);
    for (int y = top; y <= bottom; ++y) {
        const QRgb* in = pixelRow(*source, picture.rect.y() + y * factor - first.y());
        QRgb* out = pixelRow(target, y);
        for (int x = left; x <= right; ++x)
            out[x] = in[picture.rect.x() + x * factor - first.x()] | Black;
    }
}

// The templates as drawSprites draws them, at the reduction: each picture sampled like
// the blocks, each path line walked between its ends' reduced positions, so that a line
// stays unbroken (sampling the full picture would find only the pixels of a line that
// happen to lie on the sample points: none of a level line between them). Map pixel p
// lies in target pixel floor((p - origin) / factor), whatever part of the map the
// target shows, so that strips drawn apart meet the rest.
void drawReducedSprites(QImage& target, QPoint origin, const qx::SpriteList& templates,
                        int factor) {
    constexpr QPoint Centre(Block / 2, Block / 2);
    const auto reduced = [&](QPoint p) {
        return QPoint(floorDiv(p.x() - origin.x(), factor), floorDiv(p.y() - origin.y(), factor));
    };
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const qx::SpriteRecord& t = templates[i];
        const QPoint start(t.X, t.Y);
        sampleSpritePicture(target, origin, start, factor, BlockRenderer::spritePicture(t.Kind));
        QPoint current = reduced(start + Centre);
        for (const qx::PathNode& node : templates.nodes(i)) {
            const QPoint next = reduced(QPoint(node.X, node.Y) + Centre);
            BlockRenderer::drawLine(target, current, next, BlockRenderer::PathColour);
            current = next;
        }
    }
}

} // namespace

namespace {

// The blocks at 16 pixels a block, black where nothing is drawn, sprites over them in
// layer 3.
QImage unscaledPicture(const qx::MapDocument& doc, QRect blocks, qx::Tool toolMode,
                       bool highlight) {
    QImage full(blocks.size() * Block, QImage::Format_RGB32);
    if (full.isNull())
        return full;
    full.fill(Qt::black);
    BlockRenderer::paintBlocks(full, {0, 0}, doc, blocks, toolMode, highlight);
    if (toolMode == qx::Tool::Sprites)
        BlockRenderer::drawSprites(full, -blocks.topLeft() * Block, doc.SpriteTemplates);
    return full;
}

// One row of an enlargement: screen pixels [first, first + count) of a row whose pixel 0
// is the left edge of source pixel `in[0]`, each source pixel `scale` wide.
void enlargeRow(QRgb* out, const QRgb* in, int first, int count, int scale) {
    const QRgb* source = in + first / scale;
    int left = scale - first % scale; // pixels still to write of the current source pixel
    while (count > 0) {
        const QRgb pixel = *source++ | Black;
        const int n = std::min(left, count);
        for (int i = 0; i < n; ++i)
            out[i] = pixel;
        out += n;
        count -= n;
        left = scale;
    }
}

} // namespace

QImage ScaledRender::renderMap(const qx::MapDocument& doc, QRect blocks, qx::Tool toolMode,
                               bool highlight, int scale) {
    if (scale < 1)
        return {};
    if (scale == 1)
        return unscaledPicture(doc, blocks, toolMode, highlight);
    QImage enlarged(blocks.size() * Block * scale, QImage::Format_RGB32);
    if (!enlarged.isNull())
        paintMap(enlarged, {0, 0}, doc, blocks, toolMode, highlight, scale);
    return enlarged;
}

namespace {

// A 16 x 16 picture of `rowStride` pixels a row.
struct CellPixels {
    const QRgb* first;
    qsizetype rowStride;
};

// `count` pixels from `in`, each written `Scale` times to `out`.
template <int Scale> void widen(QRgb* out, const QRgb* in, int count) {
    for (int i = 0; i < count; ++i) {
        const QRgb pixel = in[i] | Black;
        for (int j = 0; j < Scale; ++j)
            out[i * Scale + j] = pixel;
    }
}

#if defined(__SSE2__)
// Doubling is the most frequent enlargement and the one with the least copying of whole
// rows: four pixels at a time, each pair interleaved with itself.
template <> void widen<2>(QRgb* out, const QRgb* in, int count) {
    const __m128i black = _mm_set1_epi32(static_cast<int>(Black));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), black);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i),
                         _mm_unpacklo_epi32(pixels, pixels));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 4),
                         _mm_unpackhi_epi32(pixels, pixels));
    }
    for (; i < count; ++i)
        out[2 * i] = out[2 * i + 1] = in[i] | Black;
}
#endif

// The same row of `count` cells side by side, each pixel `Scale` wide.
template <int Scale> void widenCellsBy(QRgb* out, const CellPixels* cells, int count, int cellRow) {
    for (int i = 0; i < count; ++i)
        widen<Scale>(out + i * Block * Scale, cells[i].first + cellRow * cells[i].rowStride, Block);
}

void widenCells(int scale, QRgb* out, const CellPixels* cells, int count, int cellRow) {
    switch (scale) {
    case 2:
        widenCellsBy<2>(out, cells, count, cellRow);
        break;
    case 3:
        widenCellsBy<3>(out, cells, count, cellRow);
        break;
    case 4:
        widenCellsBy<4>(out, cells, count, cellRow);
        break;
    case 6:
        widenCellsBy<6>(out, cells, count, cellRow);
        break;
    case 8:
        widenCellsBy<8>(out, cells, count, cellRow);
        break;
    default:
        for (int i = 0; i < count; ++i)
            enlargeRow(out + i * Block * scale, cells[i].first + cellRow * cells[i].rowStride, 0,
                       Block * scale, scale);
    }
}

constexpr std::array<QRgb, Block * Block> blackCell() {
    std::array<QRgb, Block * Block> cell{};
    for (QRgb& pixel : cell)
        pixel = Black;
    return cell;
}

// The cell a block shows in the layer as paintBlock draws it over black: black where the
// layer draws nothing, the foreground outline over a drawn picture.
CellPixels blockCell(const qx::Block& block, qx::Tool toolMode, bool highlight,
                     std::array<QRgb, Block * Block>& marked) {
    static constexpr std::array<QRgb, Block* Block> Nothing = blackCell();
    const BlockRenderer::SpritePicture picture = BlockRenderer::opaqueBlockPicture(block, toolMode);
    if (!picture.image)
        return {Nothing.data(), Block};
    const auto stride = static_cast<qsizetype>(picture.image->bytesPerLine() / sizeof(QRgb));
    const QRgb* first = pixelRow(*picture.image, picture.rect.y()) + picture.rect.x();
    if (!highlight || !block.foreground())
        return {first, stride};
    for (int y = 0; y < Block; ++y)
        for (int x = 0; x < Block; ++x) {
            const bool edge = x == 0 || y == 0 || x == Block - 1 || y == Block - 1;
            marked[y * Block + x] =
                first[y * stride + x] ^ (edge ? BlockRenderer::ForegroundXor : 0);
        }
    return {marked.data(), Block};
}

} // namespace

namespace {

// The rows of blocks `drawn` of paintMap's `blocks`, block blocks.topLeft() at `topLeft`,
// the pixels inside `shown` only.
void enlargeBlockRows(QImage& target, QPoint topLeft, const qx::MapDocument& doc, QRect blocks,
                      QRect drawn, QRect shown, qx::Tool toolMode, bool highlight, int scale) {
    const int side = Block * scale;
    const QRect map(0, 0, doc.MapWidth, doc.MapHeight);
    static constexpr std::array<QRgb, Block* Block> Outside = blackCell();
    std::vector<std::array<QRgb, Block * Block>> marked(static_cast<std::size_t>(drawn.width()));
    std::vector<CellPixels> cells(static_cast<std::size_t>(drawn.width()));
    const auto rowBytes = static_cast<std::size_t>(shown.width()) * sizeof(QRgb);
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        for (int x = drawn.left(); x <= drawn.right(); ++x) {
            const auto i = static_cast<std::size_t>(x - drawn.left());
            cells[i] = map.contains(x, y)
                           ? blockCell(doc.block(x, y), toolMode, highlight, marked[i])
                           : CellPixels{Outside.data(), Block};
        }
        const int blockTop = topLeft.y() + (y - blocks.top()) * side;
        for (int cellRow = 0; cellRow < Block; ++cellRow) {
            const int top = std::max(blockTop + cellRow * scale, shown.top());
            const int bottom = std::min(blockTop + (cellRow + 1) * scale - 1, shown.bottom());
            if (top > bottom)
                continue;
            QRgb* row = pixelRow(target, top);
            // The blocks cut by the target's edge one by one, those inside in one run.
            int firstWhole = drawn.left();
            int lastWhole = drawn.right();
            for (int x = drawn.left(); x <= drawn.right(); ++x) {
                const int left = topLeft.x() + (x - blocks.left()) * side;
                const int from = std::max(left, shown.left());
                const int to = std::min(left + side - 1, shown.right());
                if (from == left && to == left + side - 1)
                    continue;
                const CellPixels& cell = cells[static_cast<std::size_t>(x - drawn.left())];
                enlargeRow(row + from, cell.first + cellRow * cell.rowStride, from - left,
                           to - from + 1, scale);
                if (x == firstWhole)
                    ++firstWhole;
                else
                    lastWhole = x - 1;
            }
            if (firstWhole <= lastWhole)
                widenCells(scale, row + topLeft.x() + (firstWhole - blocks.left()) * side,
                           cells.data() + (firstWhole - drawn.left()), lastWhole - firstWhole + 1,
                           cellRow);
            for (int copy = top + 1; copy <= bottom; ++copy)
                std::memcpy(pixelRow(target, copy) + shown.left(), row + shown.left(), rowBytes);
        }
    }
}

} // namespace

void ScaledRender::paintMap(QImage& target, QPoint topLeft, const qx::MapDocument& doc,
                            QRect blocks, qx::Tool toolMode, bool highlight, int scale) {
    prepareTarget(target);
    if (scale < 1 || blocks.isEmpty())
        return;
    // Only the blocks that reach into the target are drawn.
    const QRect wanted(topLeft, blocks.size() * Block * scale);
    const QRect shown = wanted & target.rect();
    if (shown.isEmpty())
        return;
    const int side = Block * scale;
    const QPoint firstOffset((shown.left() - topLeft.x()) / side,
                             (shown.top() - topLeft.y()) / side);
    const QPoint lastOffset((shown.right() - topLeft.x()) / side,
                            (shown.bottom() - topLeft.y()) / side);
    const QRect drawn(blocks.topLeft() + firstOffset, blocks.topLeft() + lastOffset);
    if (toolMode == qx::Tool::Sprites) {
        // The templates lie across blocks: the layer is drawn whole, then enlarged.
        const QImage full = unscaledPicture(doc, drawn, toolMode, highlight);
        enlarge(target, topLeft + firstOffset * side, full, full.rect(), scale);
        return;
    }
    // Each block's cell enlarged straight into the target, without a picture between:
    // for each row of map pixels the first screen row of its squares is widened from the
    // cells, and the rest of the square's rows are copies of it.
    // A band of block rows a thread: each writes only its own rows of the target.
    ParallelBands::runOver(
        target, drawn.height(),
        ParallelBands::leastRowsFor(qint64{shown.width()} * side, drawn.height()),
        [&](QImage& band, int first, int count) {
            enlargeBlockRows(band, topLeft, doc, blocks,
                             QRect(drawn.left(), drawn.top() + first, drawn.width(), count), shown,
                             toolMode, highlight, scale);
        });
}

void ScaledRender::enlarge(QImage& target, QPoint topLeft, const QImage& source, QRect sourceRect,
                           int scale) {
    prepareTarget(target);
    if (!isPixelFormat(source)) {
        enlarge(target, topLeft, source.convertToFormat(QImage::Format_RGB32), sourceRect, scale);
        return;
    }
    const QRect wanted = sourceRect;
    sourceRect &= source.rect();
    topLeft += (sourceRect.topLeft() - wanted.topLeft()) * scale;
    const QRect drawn = QRect(topLeft, sourceRect.size() * scale) & target.rect();
    if (drawn.isEmpty() || scale < 1)
        return;
    const auto rowBytes = static_cast<std::size_t>(drawn.width()) * sizeof(QRgb);
    int lastSourceRow = -1;
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        QRgb* out = pixelRow(target, y) + drawn.left();
        const int sourceRow = sourceRect.top() + (y - topLeft.y()) / scale;
        // The rows of one square are the same: each is a copy of the first.
        if (sourceRow == lastSourceRow) {
            std::memcpy(out, pixelRow(target, y - 1) + drawn.left(), rowBytes);
            continue;
        }
        lastSourceRow = sourceRow;
        enlargeRow(out, pixelRow(source, sourceRow) + sourceRect.left(), drawn.left() - topLeft.x(),
                   drawn.width(), scale);
    }
}

QImage ScaledRender::renderReduced(const qx::MapDocument& doc, QRect blocks, qx::Tool toolMode,
                                   bool highlight, int factor) {
    if (factor < 1 || Block % factor != 0)
        return {};
    const int side = Block / factor;
    QImage image(blocks.size() * side, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::black);
    paintReduced(image, {0, 0}, doc, QRect(blocks.topLeft() * side, image.size()), toolMode,
                 factor);
    if (toolMode == qx::Tool::Sprites)
        drawReducedSprites(image, blocks.topLeft() * Block, doc.SpriteTemplates, factor);
    if (!highlight)
        return image;
    const QRect drawn = blocks & QRect(0, 0, doc.MapWidth, doc.MapHeight);
    for (int y = drawn.top(); y <= drawn.bottom(); ++y)
        for (int x = drawn.left(); x <= drawn.right(); ++x)
            if (doc.block(x, y).foreground())
                xorOutline(image,
                           QRect((QPoint(x, y) - blocks.topLeft()) * side, QSize(side, side)));
    return image;
}

void ScaledRender::paintReduced(QImage& target, QPoint topLeft, const qx::MapDocument& doc,
                                QRect pixels, qx::Tool toolMode, int factor) {
    prepareTarget(target);
    const int width = doc.MapWidth * Block, height = doc.MapHeight * Block;
    if (factor < 1 || target.isNull())
        return;
    const QRect reducedMap(0, 0, (width + factor - 1) / factor, (height + factor - 1) / factor);
    const QPoint offset = pixels.topLeft() - topLeft; // reduced-map pixel minus target pixel
    const QRect drawn = pixels & reducedMap & target.rect().translated(offset);
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        const int py = std::min(y * factor + factor / 2, height - 1);
        QRgb* out = pixelRow(target, y - offset.y());
        const qx::Block* last = nullptr;
        BlockRenderer::SpritePicture picture{};
        for (int x = drawn.left(); x <= drawn.right(); ++x) {
            const int px = std::min(x * factor + factor / 2, width - 1);
            const qx::Block* block = &doc.block(px / Block, py / Block);
            if (block != last) {
                picture = BlockRenderer::opaqueBlockPicture(*block, toolMode);
                last = block;
            }
            out[x - offset.x()] = cellPixel(picture, px % Block, py % Block);
        }
    }
}
