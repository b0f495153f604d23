#include "view/mappicture.h"

#include "render/imagedevicecopy.h"
#include "view/referenceoverlay.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

MapPicture::MapPicture(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("picMap"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(BorderWidth);
    // The image and the border cover every pixel, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    syncImageSize();
}

bool MapPicture::syncImageSize() {
    const QSize size = contentsRect().size().expandedTo(QSize(0, 0));
    if (size == areaSize_)
        return false;
    areaSize_ = size;
    // A drawing area without height (a very low window) has a null image; every drawing
    // routine treats it as having no pixels.
    image_ = QImage(size, QImage::Format_RGB32);
    ringOffset_ = QPoint(0, 0);
    blank_ = !image_.isNull();
    return true;
}

void MapPicture::fillBlank() const {
    if (!blank_)
        return;
    image_.fill(Qt::black);
    blank_ = false;
}

namespace {

// x mod n, in 0..n-1 for any x.
int wrap(int x, int n) {
    const int r = x % n;
    return r < 0 ? r + n : r;
}

} // namespace

MapPicture::Pieces MapPicture::pieces() const {
    Pieces result;
    const int width = image_.width();
    const int height = image_.height();
    if (image_.isNull())
        return result;
    // Area columns [0, width - ringOffset.x) lie at image columns [ringOffset.x, width), the rest
    // at [0, ringOffset.x); the same for rows.
    struct Span {
        int area;
        int image;
        int length;
    };
    const auto spans = [](int offset, int length, std::array<Span, 2>& out) {
        out[0] = {0, offset, length - offset};
        out[1] = {length - offset, 0, offset};
        return offset == 0 ? 1 : 2;
    };
    std::array<Span, 2> columns{};
    std::array<Span, 2> rows{};
    const int columnCount = spans(ringOffset_.x(), width, columns);
    const int rowCount = spans(ringOffset_.y(), height, rows);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c)
            result.pieces[result.count++] = {
                QRect(columns[c].area, rows[r].area, columns[c].length, rows[r].length),
                QPoint(columns[c].image, rows[r].image)};
    return result;
}

QImage MapPicture::pieceImage(const Piece& piece) {
    const qsizetype stride = image_.bytesPerLine();
    uchar* first =
        image_.bits() + piece.image.y() * stride + piece.image.x() * qsizetype{sizeof(QRgb)};
    return QImage(first, piece.area.width(), piece.area.height(), stride, image_.format());
}

QPoint MapPicture::areaPosition(QPoint imagePixel) const {
    return {wrap(imagePixel.x() - ringOffset_.x(), image_.width()),
            wrap(imagePixel.y() - ringOffset_.y(), image_.height())};
}

QPoint MapPicture::imagePosition(QPoint areaPixel) const {
    if (image_.isNull())
        return areaPixel;
    return {wrap(areaPixel.x() + ringOffset_.x(), image_.width()),
            wrap(areaPixel.y() + ringOffset_.y(), image_.height())};
}

QImage MapPicture::viewImage() const {
    fillBlank();
    if (ringOffset_.isNull())
        return image_;
    QImage result(image_.size(), image_.format());
    const qsizetype stride = image_.bytesPerLine();
    for (const Piece& piece : pieces()) {
        const auto rowBytes = static_cast<std::size_t>(piece.area.width()) * sizeof(QRgb);
        for (int row = 0; row < piece.area.height(); ++row)
            std::memcpy(result.scanLine(piece.area.y() + row) +
                            piece.area.x() * qsizetype{sizeof(QRgb)},
                        image_.constBits() + (piece.image.y() + row) * stride +
                            piece.image.x() * qsizetype{sizeof(QRgb)},
                        rowBytes);
    }
    return result;
}

void MapPicture::scrollImage(int dx, int dy) {
    flash_.translate(dx, dy);
    const int width = image_.width();
    const int height = image_.height();
    if ((dx == 0 && dy == 0) || std::abs(dx) >= width || std::abs(dy) >= height)
        return;
    // What showed at area pixel p shows at p + (dx, dy): it keeps its image pixel.
    ringOffset_ = QPoint(wrap(ringOffset_.x() - dx, width), wrap(ringOffset_.y() - dy, height));
}

void MapPicture::showImageRect(const QRect& rect) {
    const QRect area = rect.translated(contentsRect().topLeft()) & contentsRect();
    if (!area.isEmpty())
        update(area);
}

void MapPicture::showImage() {
    update(contentsRect());
}

void MapPicture::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = contentsRect();
    // Where the pixels go straight into the window, the grid's lines are made in the same
    // pass, each row while it is in the cache; where the painter draws, it draws the lines
    // afterwards.
    fillBlank();
    bool gridDrawn = true;
    if (!image_.isNull()) {
        // Only the updated rectangles are copied: one edited block puts 16 x 16 pixels on
        // screen, not the bounding box of everything changed since the last paint. All
        // of them in one copy, so that the four pieces of an image with a ring offset are shared
        // out over the cores as one picture.
        const Pieces all = pieces();
        std::vector<ImageDeviceCopy::Part> parts;
        for (const QRect& rect : event->region()) {
            const QRect wanted = (rect & area).translated(-area.topLeft());
            for (const Piece& piece : all)
                if (const QRect shown = wanted & piece.area; !shown.isEmpty())
                    parts.push_back({shown.topLeft() + area.topLeft(),
                                     shown.translated(piece.image - piece.area.topLeft())});
        }
        ImageDeviceCopy::RowEdit lines;
        if (grid_)
            lines = [this](QRgb* out, const QRgb* in, QPoint from, int count) {
                drawGridRow(*grid_, out, in, areaPosition(from), count);
            };
        gridDrawn = ImageDeviceCopy(painter).copy(parts, image_, lines);
    }
    if (grid_ && !gridDrawn)
        drawGrid(painter, event->rect());
    if (overlayPainter_) {
        painter.save();
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        overlayPainter_(painter, event->rect().translated(-area.topLeft()));
        painter.restore();
    }
    drawOverlays(painter);
    drawFlash(painter);
    // The border lies outside the drawing area; a paint inside it leaves the border alone.
    if (!area.contains(event->rect()))
        drawFrame(&painter);
}

void MapPicture::setOverlays(std::vector<Overlay> overlays) {
    if (overlays == overlays_)
        return;
    updateOverlayAreas();
    overlays_ = std::move(overlays);
    updateOverlayAreas();
}

void MapPicture::setReferences(ReferenceShapes references) {
    if (references == references_)
        return;
    showImageRect(referenceBounds_.adjusted(-1, -1, 1, 1));
    references_ = std::move(references);
    referenceBounds_ = references_.bounds;
    referenceImage_ = QImage();
    showImageRect(referenceBounds_.adjusted(-1, -1, 1, 1));
}

// Only a change of the blocks' size or of the grid's visibility moves lines on screen; a
// scroll moves the lines with the pixels, and the uncovered strips are painted with the
// new first block.
void MapPicture::setGrid(std::optional<Grid> grid) {
    const bool moved =
        grid.has_value() != grid_.has_value() || (grid && grid->blockPixels != grid_->blockPixels);
    grid_ = grid;
    if (moved)
        showImage();
}

namespace {

int wrap20(int block) {
    const int r = block % MapPicture::StrongEvery;
    return r < 0 ? r + MapPicture::StrongEvery : r;
}

} // namespace

namespace {

// A line's pixels: the picture's pixel below taken `percent` of the way to black where it
// is light (lightness (299 red + 587 green + 114 blue) / 1000 of 128 or more) and to white
// where it is dark, so that the line shows over any block and keeps the block's hue. Each
// channel goes through a table of its 256 values.
class LineColours {
public:
    explicit constexpr LineColours(int percent) {
        for (int c = 0; c < 256; ++c) {
            // As c + (target - c) * percent / 100 in whole numbers, truncating toward zero.
            darker_[c] = static_cast<std::uint8_t>(c - c * percent / 100);
            lighter_[c] = static_cast<std::uint8_t>(c + (255 - c) * percent / 100);
        }
    }

    QRgb over(QRgb below) const {
        const unsigned r = qRed(below);
        const unsigned g = qGreen(below);
        const unsigned b = qBlue(below);
        const auto& mix = r * 299 + g * 587 + b * 114 >= 128 * 1000 ? darker_ : lighter_;
        return 0xFF000000u | unsigned{mix[r]} << 16 | unsigned{mix[g]} << 8 | mix[b];
    }

private:
    std::array<std::uint8_t, 256> darker_{};
    std::array<std::uint8_t, 256> lighter_{};
};

constexpr LineColours ThinLine(40);
constexpr LineColours StrongLine(70);

} // namespace

// The lines of one row of drawing-area pixels `area` .. `area` + (count - 1, 0): the
// first pixel row and column of each block. Where lines cross, a strong one wins.
void MapPicture::drawGridRow(const Grid& grid, QRgb* out, const QRgb* in, QPoint area, int count) {
    const int side = grid.blockPixels;
    if (area.y() % side == 0) {
        const bool strongRow = wrap20(grid.firstBlock.y() + area.y() / side) == 0;
        const LineColours& colours = strongRow ? StrongLine : ThinLine;
        for (int i = 0; i < count; ++i)
            out[i] = colours.over(in[i]);
        if (strongRow)
            return;
    }
    const int end = area.x() + count;
    for (int x = (area.x() + side - 1) / side * side; x < end; x += side) {
        const int i = x - area.x();
        const bool strong = wrap20(grid.firstBlock.x() + x / side) == 0;
        out[i] = (strong ? StrongLine : ThinLine).over(in[i]);
    }
}

// One-pixel lines on the first pixel column and row of each block, made from the picture's
// own pixels below them: never the same colour as the block, whatever it is. Drawn through
// the painter, for a window whose pixels the paint event cannot write itself (at a pixel
// ratio other than 1, for one); the same pixels as drawGridRow at one device pixel a pixel.
void MapPicture::drawGrid(QPainter& painter, const QRect& shown) const {
    const QRect area = contentsRect();
    const QRect wanted =
        (shown & area).translated(-area.topLeft()) & QRect(QPoint(0, 0), image_.size());
    if (wanted.isEmpty())
        return;
    const int side = grid_->blockPixels;
    struct Line {
        QRect rect;
        bool strong;
    };
    std::vector<Line> lines;
    for (int k = wanted.left() / side; k * side <= wanted.right(); ++k)
        if (k * side >= wanted.left())
            lines.push_back({QRect(k * side, wanted.top(), 1, wanted.height()),
                             wrap20(grid_->firstBlock.x() + k) == 0});
    for (int k = wanted.top() / side; k * side <= wanted.bottom(); ++k)
        if (k * side >= wanted.top())
            lines.push_back({QRect(wanted.left(), k * side, wanted.width(), 1),
                             wrap20(grid_->firstBlock.y() + k) == 0});
    // The strong lines last, so that they cross the thin ones unbroken.
    std::stable_partition(lines.begin(), lines.end(), [](const Line& l) { return !l.strong; });
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    for (const Line& line : lines)
        painter.drawImage(line.rect, linePixels(line.rect, line.strong));
    painter.restore();
}

// The pixels of a one-pixel-wide or -high line over the drawing-area rectangle `rect`.
QImage MapPicture::linePixels(const QRect& rect, bool strong) const {
    const LineColours& colours = strong ? StrongLine : ThinLine;
    QImage line(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(line.scanLine(y));
        const QPoint first = imagePosition(rect.topLeft() + QPoint(0, y));
        // The image is RGB32 (syncImageSize): a pixel is one QRgb. A row of the area runs
        // to the image's right edge and on from its left edge.
        const auto* in = reinterpret_cast<const QRgb*>(image_.constScanLine(first.y()));
        for (int x = 0, at = first.x(); x < rect.width(); ++x, ++at) {
            if (at == image_.width())
                at = 0;
            out[x] = colours.over(in[at]);
        }
    }
    return line;
}

void MapPicture::updateOverlayAreas() {
    for (const Overlay& overlay : overlays_)
        showImageRect(overlay.area.adjusted(-1, -1, 1, 1));
}

// A stamp shows half see-through over the blocks it would replace; each outline is dashed
// black on white, so that it shows over any block.
void MapPicture::drawOverlays(QPainter& painter) const {
    if (overlays_.empty() && references_.empty())
        return;
    const QRect area = contentsRect();
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    for (const Overlay& overlay : overlays_) {
        if (!overlay.stamp.isNull()) {
            painter.setOpacity(0.6);
            painter.drawImage(overlay.area.topLeft(), overlay.stamp);
            painter.setOpacity(1.0);
        }
        const QRect outline = overlay.area.adjusted(0, 0, -1, -1);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(outline);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(outline);
    }
    if (!references_.empty()) {
        // Drawn once for each change of the references or the area's size; a paint of
        // the picture below only lays the same pixels over it again.
        if (referenceImage_.isNull())
            referenceImage_ = referenceoverlay::render(references_, referenceBounds_);
        painter.drawImage(referenceBounds_.topLeft(), referenceImage_);
    }
    painter.restore();
}

namespace {

// Three blinks of 150 ms: long enough to catch the eye, short enough not to hide the block.
constexpr int FlashPhases = 6;
constexpr int FlashPhaseMs = 150;
constexpr int FlashMargin = 4; // screen pixels around the block, so that a small one shows

} // namespace

void MapPicture::flash(const QRect& area) {
    showFlashArea();
    flash_ = area;
    flashPhases_ = FlashPhases;
    flashTimer_.start(FlashPhaseMs, this);
    showFlashArea();
}

std::optional<QRect> MapPicture::flashArea() const {
    if (flashPhases_ == 0)
        return std::nullopt;
    return flash_;
}

void MapPicture::timerEvent(QTimerEvent* event) {
    if (event->timerId() != flashTimer_.timerId()) {
        QFrame::timerEvent(event);
        return;
    }
    if (--flashPhases_ == 0)
        flashTimer_.stop();
    showFlashArea();
}

void MapPicture::showFlashArea() {
    showImageRect(
        flash_.adjusted(-FlashMargin - 1, -FlashMargin - 1, FlashMargin + 1, FlashMargin + 1));
}

// A thick yellow frame around the block, edged in black so that it shows over any
// picture; the block itself stays in view.
void MapPicture::drawFlash(QPainter& painter) const {
    if (flashPhases_ == 0 || flashPhases_ % 2 != 0)
        return;
    const QRect area = contentsRect();
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    const QColor yellow(255, 220, 0);
    const QColor rings[FlashMargin] = {Qt::black, yellow, yellow, Qt::black}; // outside in
    for (int k = 0; k < FlashMargin; ++k) {
        const int out = FlashMargin - k;
        painter.setPen(QPen(rings[k], 1));
        painter.drawRect(flash_.adjusted(-out, -out, out - 1, out - 1));
    }
    painter.restore();
}

void MapPicture::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (syncImageSize())
        emit resized();
}

QPointF MapPicture::areaPosition(const QMouseEvent* event) const {
    return event->position() - QPointF(contentsRect().topLeft());
}

void MapPicture::mousePressEvent(QMouseEvent* event) {
    pointerModifiers_ = event->modifiers();
    emit pointerPressed(areaPosition(event), event->button(), event->buttons());
}

void MapPicture::mouseMoveEvent(QMouseEvent* event) {
    pointerModifiers_ = event->modifiers();
    emit pointerMoved(areaPosition(event), event->buttons());
}

void MapPicture::mouseReleaseEvent(QMouseEvent* event) {
    pointerModifiers_ = event->modifiers();
    emit pointerReleased(event->button(), event->buttons());
}

// A double click is a second press: painting and picking go on as for any press.
void MapPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}
