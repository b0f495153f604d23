#include "view/overviewwindow.h"

#include "document/tool.h"
#include "editor/editordocument.h"
#include "editor/toolwindow.h"
#include "render/blockrenderer.h"
#include "render/scaledrender.h"
#include "render/spriteindex.h"
#include "view/frmmapedit.h"
#include "view/templatedamage.h"

#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int Block = BlockRenderer::BlockSize;
constexpr QRgb Black = 0xFF000000;
// The picture of a map of 255 x 255 blocks reduced by 16, with the margin.
constexpr int DesignedSide = 255 + 2 * OverviewWindow::Margin;
// Map pixels of the sprite layer drawn at full size at a time, down the map.
constexpr int BandMapPixels = 256;

int floorDiv(int n, int d) {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

int ceilDiv(int n, int d) {
    return -floorDiv(-n, d);
}

QRect blocksAsPixels(const QRect& blocks) {
    return {blocks.topLeft() * Block, blocks.size() * Block};
}

} // namespace

OverviewWindow::OverviewWindow(EditorDocument& document, frmMapEdit& view, QWidget* parent)
    : QWidget(parent), document_(document), view_(&view),
      templateIndex_(std::make_unique<SpriteIndex>()),
      templateDamage_(std::make_unique<TemplateDamage>()) {
    setObjectName(QStringLiteral("frmOverview"));
    setWindowTitle(QStringLiteral("Overview"));
    setMinimumSize(64, 64);
    setAttribute(Qt::WA_OpaquePaintEvent);
    screenPause_.setSingleShot(true);
    screenPause_.setInterval(ScreenInterval);
    connect(&screenPause_, &QTimer::timeout, this, &OverviewWindow::showPending);
    followDocument();
    followView();
}

OverviewWindow::~OverviewWindow() = default;

QSize OverviewWindow::sizeHint() const {
    return {DesignedSide, DesignedSide};
}

void OverviewWindow::followDocument() {
    connect(&document_, &EditorDocument::blocksChanged, this, &OverviewWindow::showBlocks);
    connect(&document_, &EditorDocument::templatesChanged, this, &OverviewWindow::showTemplates);
    connect(&document_, &EditorDocument::toolModeChanged, this, &OverviewWindow::followLayer);
    // Every repaint of the map view says so; a tool set without a mode change is one.
    connect(&document_, &EditorDocument::toolChanged, this, &OverviewWindow::followLayer);
    connect(&document_, &EditorDocument::documentReplaced, this, [this] {
        templateIndex_->clear();
        templateDamage_->clear();
        stale_ = true;
        if (drawing())
            drawAll();
        updateViewRect();
    });
}

// The rectangle follows every scroll, resize and zoom of the view: the scroll bars' values
// and ranges say where the view stands and how many blocks it shows.
void OverviewWindow::followView() {
    for (QScrollBar* bar : {view_->HScroll, view_->VScroll}) {
        connect(bar, &QScrollBar::valueChanged, this, &OverviewWindow::updateViewRect);
        connect(bar, &QScrollBar::rangeChanged, this, &OverviewWindow::updateViewRect);
    }
}

bool OverviewWindow::drawing() const {
    return isVisible() && document_.map().hasMap();
}

std::uint8_t OverviewWindow::toolMode() const {
    return document_.state().ToolMode;
}

QPoint OverviewWindow::pictureOrigin() const {
    return {(width() - picture_.width()) / 2, (height() - picture_.height()) / 2};
}

// The least whole factor that fits the map into the window within its margin.
int OverviewWindow::fittingReduction() const {
    const qx::MapDocument& doc = document_.map();
    const int roomX = std::max(width() - 2 * Margin, 1);
    const int roomY = std::max(height() - 2 * Margin, 1);
    return std::max(
        {1, ceilDiv(doc.MapWidth * Block, roomX), ceilDiv(doc.MapHeight * Block, roomY)});
}

void OverviewWindow::drawAll() {
    const qx::MapDocument& doc = document_.map();
    reduction_ = fittingReduction();
    drawnMode_ = toolMode();
    picture_ = QImage(ceilDiv(doc.MapWidth * Block, reduction_),
                      ceilDiv(doc.MapHeight * Block, reduction_), QImage::Format_RGB32);
    picture_.fill(Qt::black);
    if (drawnMode_ == qx::tool::Sprites) {
        templateDamage_->follow(doc.SpriteTemplates);
        templateIndex_->sync(doc.SpriteTemplates);
    }
    drawPixels(picture_.rect());
    stale_ = false;
    updateViewRect();
    // Shown whole at once; the next change after it is shown at once, too.
    pending_ = QRect();
    screenPause_.stop();
    update();
}

void OverviewWindow::followLayer() {
    if (!drawing()) {
        stale_ = stale_ || toolMode() != drawnMode_;
        return;
    }
    if (stale_ || toolMode() != drawnMode_)
        drawAll();
}

void OverviewWindow::showBlocks(const QRect& blocks) {
    if (!drawing() || stale_ || toolMode() != drawnMode_) {
        stale_ = true;
        return;
    }
    if (drawnMode_ == qx::tool::Sprites)
        catchUpTemplates();
    redrawPixels(pictureRectOf(blocksAsPixels(blocks)));
}

void OverviewWindow::showTemplates() {
    if (drawnMode_ != qx::tool::Sprites)
        return;
    if (!drawing() || stale_) {
        stale_ = true;
        return;
    }
    catchUpTemplates();
}

// The templates are drawn again where they drew before the change and where they draw
// now; a change that cannot be followed may have changed anything.
void OverviewWindow::catchUpTemplates() {
    const qx::SpriteList& templates = document_.map().SpriteTemplates;
    const auto damage = templateDamage_->follow(templates);
    templateIndex_->sync(templates);
    if (!damage) {
        drawAll();
        return;
    }
    for (const QRect& mapPixels : *damage)
        redrawPixels(pictureRectOf(mapPixels));
}

void OverviewWindow::drawPixels(QRect pixels) {
    pixels &= picture_.rect();
    if (pixels.isEmpty())
        return;
    if (drawnMode_ == qx::tool::Sprites)
        drawSpriteLayer(pixels);
    else
        ScaledRender::paintReduced(picture_, pixels.topLeft(), document_.map(), pixels,
                                   qx::Tool(drawnMode_), reduction_);
    drawnPixels_ += qint64{pixels.width()} * pixels.height();
}

void OverviewWindow::redrawPixels(const QRect& pixels) {
    drawPixels(pixels);
    pending_ |= (pixels & picture_.rect()).translated(pictureOrigin());
    if (!screenPause_.isActive())
        showPending();
}

void OverviewWindow::showPending() {
    if (pending_.isEmpty())
        return;
    update(pending_);
    pending_ = QRect();
    screenPause_.start();
}

// The templates lie anywhere on the map's pixels, so the layer is drawn at full size
// (through the index, the templates that reach each band only) and then sampled, a band
// of rows at a time.
void OverviewWindow::drawSpriteLayer(const QRect& pixels) {
    const qx::MapDocument& doc = document_.map();
    const int width = doc.MapWidth * Block;
    const int height = doc.MapHeight * Block;
    const int bandRows = std::max(1, BandMapPixels / reduction_);
    std::vector<int> columns(static_cast<std::size_t>(pixels.width()));
    for (int top = pixels.top(); top <= pixels.bottom(); top += bandRows) {
        const int bottom = std::min(top + bandRows - 1, pixels.bottom());
        const QRect sampled(QPoint(mapPixelOf(pixels.left(), width), mapPixelOf(top, height)),
                            QPoint(mapPixelOf(pixels.right(), width), mapPixelOf(bottom, height)));
        const QRect blocks(QPoint(sampled.left() / Block, sampled.top() / Block),
                           QPoint(sampled.right() / Block, sampled.bottom() / Block));
        QImage full(blocks.size() * Block, QImage::Format_RGB32);
        full.fill(Qt::black);
        const QPoint origin = -blocks.topLeft() * Block;
        BlockRenderer::paintBlocks(full, {0, 0}, doc, blocks, qx::Tool(drawnMode_), false);
        templateIndex_->draw(full, origin, full.rect(), doc.SpriteTemplates);
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            columns[static_cast<std::size_t>(x - pixels.left())] =
                mapPixelOf(x, width) + origin.x();
        for (int y = top; y <= bottom; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(
                full.constScanLine(mapPixelOf(y, height) + origin.y()));
            auto* out = reinterpret_cast<QRgb*>(picture_.scanLine(y)) + pixels.left();
            for (const int column : columns)
                *out++ = in[column] | Black;
        }
    }
}

// The map pixel that picture pixel `picturePixel` shows along an axis of `mapPixels`.
int OverviewWindow::mapPixelOf(int picturePixel, int mapPixels) const {
    return std::min(picturePixel * reduction_ + reduction_ / 2, mapPixels - 1);
}

// The picture pixels that show map pixels of `mapPixels`: along each axis the pixels
// whose map pixel lies inside, the last one standing for every map pixel past its own.
QRect OverviewWindow::pictureRectOf(const QRect& mapPixels) const {
    const qx::MapDocument& doc = document_.map();
    const QRect map(0, 0, doc.MapWidth * Block, doc.MapHeight * Block);
    const QRect inside = mapPixels & map;
    if (inside.isEmpty() || picture_.isNull())
        return {};
    const int half = reduction_ / 2;
    auto first = [&](int mapPixel) { return ceilDiv(mapPixel - half, reduction_); };
    auto last = [&](int mapPixel, int mapEnd, int pictureEnd) {
        return mapPixel == mapEnd ? pictureEnd : floorDiv(mapPixel - half, reduction_);
    };
    const QRect rect(QPoint(first(inside.left()), first(inside.top())),
                     QPoint(last(inside.right(), map.right(), picture_.width() - 1),
                            last(inside.bottom(), map.bottom(), picture_.height() - 1)));
    return rect & picture_.rect();
}

QRect OverviewWindow::visibleBlocks() const {
    const qx::Qxrked& state = document_.state();
    if (!view_)
        return {};
    return QRect(view_->HScroll->value(), view_->VScroll->value(), state.ViewWidth,
                 state.ViewHeight) &
           QRect(0, 0, state.doc.MapWidth, state.doc.MapHeight);
}

void OverviewWindow::updateViewRect() {
    const QRect rect = pictureRectOf(blocksAsPixels(visibleBlocks()));
    if (rect == viewRect_)
        return;
    update(outlineRegion(viewRect_) | outlineRegion(rect));
    viewRect_ = rect;
}

// The window pixels of the outline around `rect` of the picture: two lines, a light one
// inside a dark one, so that it shows over any blocks.
QRegion OverviewWindow::outlineRegion(const QRect& rect) const {
    if (rect.isEmpty())
        return {};
    const QRect outer = rect.adjusted(-2, -2, 2, 2).translated(pictureOrigin());
    return QRegion(outer).subtracted(QRegion(rect.translated(pictureOrigin())));
}

void OverviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!drawing())
        return;
    if (stale_ || fittingReduction() != reduction_)
        drawAll();
    update();
}

void OverviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (drawing() && (stale_ || toolMode() != drawnMode_ || fittingReduction() != reduction_))
        drawAll();
    updateViewRect();
}

void OverviewWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPoint origin = pictureOrigin();
    const QRect pictureArea(origin, picture_.size());
    for (const QRect& r : event->region()) {
        const QRect shown = r & pictureArea;
        if (shown != r)
            painter.fillRect(r, palette().dark());
        if (!shown.isEmpty())
            painter.drawImage(shown.topLeft(), picture_, shown.translated(-origin));
    }
    // Most paints are a stroke's few pixels, away from the outline.
    if (!event->region().intersects(outlineRegion(viewRect_)))
        return;
    auto outline = [&painter](const QRect& rect, const QColor& colour) {
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
    };
    const QRect shown = viewRect_.translated(origin);
    outline(shown.adjusted(-2, -2, 2, 2), Qt::black);
    outline(shown.adjusted(-1, -1, 1, 1), Qt::yellow);
}

QPoint OverviewWindow::picturePosition(QPointF windowPosition) const {
    return QPoint(static_cast<int>(std::floor(windowPosition.x())),
                  static_cast<int>(std::floor(windowPosition.y()))) -
           pictureOrigin();
}

void OverviewWindow::scrollViewTo(QPoint firstBlock) {
    if (!view_)
        return;
    view_->HScroll->setValue(firstBlock.x());
    view_->VScroll->setValue(firstBlock.y());
}

// The block that picture pixel `picturePixel` shows; outside the picture the block it
// would show, which the scroll ranges then keep within the map.
QPoint OverviewWindow::blockAt(QPoint picturePixel) const {
    const qx::MapDocument& doc = document_.map();
    return {floorDiv(mapPixelOf(picturePixel.x(), doc.MapWidth * Block), Block),
            floorDiv(mapPixelOf(picturePixel.y(), doc.MapHeight * Block), Block)};
}

// The view's middle block becomes the block under `picturePixel`, as far as the scroll
// ranges allow.
void OverviewWindow::centreViewOn(QPoint picturePixel) {
    const qx::Qxrked& state = document_.state();
    scrollViewTo(blockAt(picturePixel) - QPoint(state.ViewWidth / 2, state.ViewHeight / 2));
}

// The rectangle's top-left pixel, held at grab_, goes to the block under its new pixel.
void OverviewWindow::dragViewTo(QPoint picturePixel) {
    scrollViewTo(blockAt(picturePixel - *grab_));
}

void OverviewWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || picture_.isNull()) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = picturePosition(event->position());
    if (!viewRect_.contains(at))
        centreViewOn(at);
    grab_ = at - viewRect_.topLeft();
    event->accept();
}

void OverviewWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!grab_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    dragViewTo(picturePosition(event->position()));
    event->accept();
}

void OverviewWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        grab_.reset();
    QWidget::mouseReleaseEvent(event);
}

void installOverviewShortcut(QWidget& window, std::function<QMdiSubWindow&()> frame) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window,
                     [frame = std::move(frame), placed = false]() mutable {
                         QMdiSubWindow& f = frame();
                         if (QWidget* overview = f.widget())
                             toolwindow::toggle(*overview, placed, f.sizeHint(),
                                                toolwindow::Corner::TopRight);
                     });
}
