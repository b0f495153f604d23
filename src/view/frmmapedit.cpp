#include "view/frmmapedit.h"

#include "base/numbertext.h"
#include "base/typednumber.h"
#include "document/defaultshapes.h"
#include "editor/editordocument.h"
#include "editor/prompter.h"
#include "editor/workspacehost.h"
#include "render/blockrenderer.h"
#include "view/mapdrawing.h"
#include "view/mapfitzoom.h"
#include "view/maplogicview.h"
#include "view/mappicture.h"
#include "view/mapviewlayout.h"
#include "view/scrollkeys.h"
#include "view/tools/maptools.h"
#include "view/tools/pastestamptool.h"
#include "view/tools/selectiontool.h"
#include "view/tools/spritetool.h"
#include "view/viewscrollbar.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int Block = BlockRenderer::BlockSize;
constexpr int BlocksPerNotch = 3;
// Blocks smaller than this on screen show no grid: the lines would hide the blocks.
constexpr int LeastGridBlock = 8;

// Whole pixels, halves to the even neighbour, kept in the 16-bit range of the pointer
// variables.
std::int16_t wholePixel(double position) {
    const double rounded = qx::roundHalfEven(position);
    return static_cast<std::int16_t>(std::clamp(rounded,
                                                double{std::numeric_limits<std::int16_t>::min()},
                                                double{std::numeric_limits<std::int16_t>::max()}));
}

// The modifiers held once a key went down or up. Platforms differ in whether the event of
// a modifier key itself counts that key, so it is taken from the key.
Qt::KeyboardModifiers modifiersAfter(const QKeyEvent& event, bool pressed) {
    Qt::KeyboardModifiers held = event.modifiers();
    const Qt::KeyboardModifier own = event.key() == Qt::Key_Control ? Qt::ControlModifier
                                     : event.key() == Qt::Key_Shift ? Qt::ShiftModifier
                                                                    : Qt::NoModifier;
    if (own != Qt::NoModifier)
        held.setFlag(own, pressed);
    return held;
}

void applyRange(QScrollBar* bar, const MapViewLayout::ScrollRange& range) {
    // A hidden bar's range is 0..0, so its value is 0 and neither keys nor the wheel can
    // move it.
    bar->setRange(0, range.shown ? range.maximum : 0);
    bar->setSingleStep(1);
    bar->setPageStep(range.pageStep);
    bar->setVisible(range.shown);
}

} // namespace

frmMapEdit::frmMapEdit(EditorDocument& document, Prompter& prompter, WorkspaceHost& host,
                       QWidget* parent)
    : QWidget(parent), host_(host), prompter_(prompter), document_(document),
      state_(document.state()) {
    setObjectName(QStringLiteral("frmMapEdit"));
    setWindowTitle(QStringLiteral("Map Editor"));

    picMap = new MapPicture(this);
    HScroll = new ViewScrollBar(Qt::Horizontal, this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    VScroll = new ViewScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    // The layout as designed, until the first DoResize fits it to the window and the map.
    picMap->setGeometry(8, 8, 273, 177);
    HScroll->setGeometry(8, 192, 273, 17);
    VScroll->setGeometry(288, 8, 17, 177);
    picMap->syncImageSize();
    drawing_ = std::make_unique<MapDrawing>(*picMap, state_);
    MapToolContext& context = *this;
    tools_ = std::make_unique<MapTools>(context);
    for (QScrollBar* bar : {HScroll, VScroll}) {
        bar->setRange(0, 0);
        connect(bar, &QScrollBar::valueChanged, this, &frmMapEdit::NewView);
        connect(bar, &QScrollBar::sliderMoved, this, &frmMapEdit::NewView);
    }
    connect(picMap, &MapPicture::resized, this, [this] {
        if (layingOut_)
            pictureResized_ = true;
        else
            refresh();
    });
    connect(picMap, &MapPicture::pointerPressed, this, &frmMapEdit::pointerPressed);
    connect(picMap, &MapPicture::pointerMoved, this, &frmMapEdit::pointerMoved);
    connect(picMap, &MapPicture::pointerReleased, this, &frmMapEdit::pointerReleased);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(picMap);
    picMap->installEventFilter(this);
    logic_ = std::make_unique<MapLogicView>(state_, *picMap);
    picMap->setOverlayPainter([this](QPainter& painter, const QRect& shown) {
        logic_->paint(painter, shown, {scroll(), zoom_});
    });
    followDocument();
    load();
}

frmMapEdit::~frmMapEdit() = default;

// The view shows every change of the document, whoever made it: an edit here, an undo or
// redo, a dialog.
void frmMapEdit::followDocument() {
    connect(&document_, &EditorDocument::blocksChanged, this, &frmMapEdit::showBlocks);
    connect(&document_, &EditorDocument::templatesChanged, this, &frmMapEdit::showTemplates);
    connect(&document_, &EditorDocument::documentReplaced, this, &frmMapEdit::endStroke);
    connect(&document_, &EditorDocument::documentReplaced, this, &frmMapEdit::clearTools);
    // The sprite tool and an open path leave no selection or stamp behind.
    const auto leaveRegionEditing = [this] {
        if (!state_.doc.hasMap() || tool() == qx::Tool::Sprites || state_.placingPath())
            clearTools();
    };
    connect(&document_, &EditorDocument::toolChanged, this, leaveRegionEditing);
    connect(&document_, &EditorDocument::toolModeChanged, this, leaveRegionEditing);
    connect(&document_, &EditorDocument::pathPlacementChanged, this, leaveRegionEditing);
    connect(&document_, &EditorDocument::toolChanged, this, &frmMapEdit::updateReferences);
    connect(&document_, &EditorDocument::documentReplaced, this,
            [this] { drawing_->prepareTemplates(); });
}

void frmMapEdit::showBlocks(const QRect& blocks) {
    updateReferences();
    if (blocks.width() == 1 && blocks.height() == 1) {
        PaintBlock(blocks.x(), blocks.y());
        return;
    }
    drawing_->drawChangedBlocks(blocks, scroll());
    drawing_->showChanges();
}

// The sprite tool repaints the block it placed on itself; any other change of the
// templates (an undo, the template manager) may uncover blocks anywhere.
void frmMapEdit::showTemplates() {
    if (!templatesDrawnByTool_ && tool() == qx::Tool::Sprites)
        refresh();
}

qx::Tool frmMapEdit::tool() const {
    return qx::toolOf(state_);
}

QPoint frmMapEdit::scroll() const {
    return {HScroll->value(), VScroll->value()};
}

// The main window enables the block palette once the view exists.
void frmMapEdit::load() {
    document_.setDefaultShapes(qx::DefaultShapesTable);
    document_.endPathPlacement();
}

// ---- Layout ----------------------------------------------------------------------------

// The workspace frame is the view's parent once frmMain has added it to the workspace.
QMdiSubWindow* frmMapEdit::frame() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// The window's outer size: the workspace frame's when the view has one.
QSize frmMapEdit::outerSize() const {
    const QMdiSubWindow* f = frame();
    return f ? f->size() : size();
}

void frmMapEdit::DoResize() {
    endStroke();
    watchFrame();
    // A window too small to lay out (minimized, or shrunk below the least size) keeps the
    // layout of its last usable size, but for the map it now shows: a New or Open while
    // it is minimized must not leave the old map's scroll ranges behind.
    QSize outer = outerSize();
    if (outer.width() < MapViewLayout::MinimumWindowSize ||
        outer.height() < MapViewLayout::MinimumWindowSize)
        outer = laidOutSize_;
    const auto layout =
        MapViewLayout::forWindow(outer, state_.doc.MapWidth, state_.doc.MapHeight, blockPixels());
    if (!layout)
        return;
    laidOutSize_ = outer;
    {
        // A new picture size is painted once, after the scroll bars have their new ranges.
        QScopedValueRollback<bool> laying(layingOut_, true);
        pictureResized_ = false;
        document_.setViewSize(static_cast<std::uint8_t>(layout->viewWidth),
                              static_cast<std::uint8_t>(layout->viewHeight));
        picMap->setGeometry(layout->picture);
        VScroll->setGeometry(layout->verticalBar);
        HScroll->setGeometry(layout->horizontalBar);
        if (picMap->syncImageSize())
            pictureResized_ = true;
        applyRange(HScroll, layout->horizontal);
        applyRange(VScroll, layout->vertical);
    }
    if (pictureResized_ && !zooming_)
        refresh();
}

void frmMapEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    DoResize();
}

// ---- Drawing ---------------------------------------------------------------------------

void frmMapEdit::refresh() {
    host_.showCurrentTool();
    drawing_->drawAll(scroll());
    updateReferences();
}

void frmMapEdit::NewView() {
    const QPoint now = scroll();
    const QPoint last(LastScrollX, LastScrollY);
    LastScrollX = now.x();
    LastScrollY = now.y();
    // A change of zoom draws everything anew once the scroll values are set.
    if (zooming_)
        return;
    const bool scrolled = now != last;
    const QPoint moved = (last - now) * blockPixels();
    updateGrid();
    picMap->scrollImage(moved.x(), moved.y());
    if (scrolled)
        picMap->showImage();
    drawing_->drawUncovered(last, now);
    if (scrolled)
        tools_->scrolled();
    drawing_->showChanges();
    // The overlays stay over their blocks; the whole area is painted anew anyway.
    if (scrolled && !picMap->overlays().empty())
        updateOverlays();
    if (scrolled)
        updateReferences();
}

void frmMapEdit::PaintBlock(int AbsX, int AbsY, bool SupressSprites) {
    drawing_->drawBlock(AbsX, AbsY, scroll(), !SupressSprites);
    drawing_->showChanges();
}

// ---- Pointer ---------------------------------------------------------------------------

void frmMapEdit::recordPointer(QPointF position) {
    pointerArea_ = position;
    pointerOver_ = true;
    // Screen pixels become map pixels before any tool sees them.
    PointerX = mapPixel(wholePixel(position.x()));
    PointerY = mapPixel(wholePixel(position.y()));
    const qx::BlockPosition b = pointerBlock();
    host_.showPosition(QString::fromStdString(qx::numberText(b.x) + ", " + qx::numberText(b.y)));
}

// The block under the pointer, in or out of the map; divisions truncate toward zero.
qx::BlockPosition frmMapEdit::pointerBlock() const {
    return {HScroll->value() + PointerX / Block, VScroll->value() + PointerY / Block};
}

Qt::KeyboardModifiers frmMapEdit::pointerModifiers() const {
    return picMap->pointerModifiers();
}

MapTool::Pointer frmMapEdit::toolPointer(Qt::MouseButton button) const {
    return {button, picMap->pointerModifiers(), pointerBlock()};
}

std::optional<qx::BlockRect> frmMapEdit::selection() const {
    const auto* selecting = tools_->find<SelectionTool>();
    return selecting ? selecting->selection() : std::nullopt;
}

bool frmMapEdit::stampFloating() const {
    const auto* stamp = tools_->find<PasteStampTool>();
    return stamp && stamp->floating();
}

bool frmMapEdit::strokeInProgress() const {
    return tools_->dragInProgress();
}

void frmMapEdit::ChangeIcon() {
    tools_->pressLeft(toolPointer(Qt::LeftButton));
}

void frmMapEdit::pointerPressed(QPointF position, Qt::MouseButton button, Qt::MouseButtons) {
    // The press records its position as a move would: a click must edit the block under
    // the pointer even when no move came before it.
    recordPointer(position);
    if (button == Qt::LeftButton)
        ChangeIcon();
    if (button != Qt::RightButton || !state_.doc.hasMap())
        return;
    tools_->pressRight(toolPointer(button));
    // Every right click, the sprite tool's included, brings the tool bar up to date.
    document_.notifyToolChanged();
}

void frmMapEdit::pointerMoved(QPointF position, Qt::MouseButtons buttons) {
    recordPointer(position);
    showModifierHint(picMap->pointerModifiers());
    // A floating stamp follows the pointer, and the references the block under it.
    updateOverlays();
    updateReferences();
    tools_->move(buttons, toolPointer(Qt::NoButton));
}

void frmMapEdit::pointerReleased(Qt::MouseButton, Qt::MouseButtons buttons) {
    if (buttons & Qt::LeftButton)
        return;
    tools_->release(toolPointer(Qt::LeftButton));
    // The drag from press to release is one step of the history.
    document_.endStep();
}

void frmMapEdit::endStroke() {
    tools_->endDrag();
    document_.endStep();
}

// ---- What the tools use ----------------------------------------------------------------

QRect frmMapEdit::blocksToArea(const qx::BlockRect& blocks) const {
    return {(QPoint(blocks.left, blocks.top) - scroll()) * blockPixels(),
            QSize(blocks.right - blocks.left, blocks.bottom - blocks.top) * blockPixels()};
}

void frmMapEdit::updateOverlays() {
    picMap->setOverlays(tools_->overlays());
}

void frmMapEdit::showModifierHint(Qt::KeyboardModifiers modifiers) {
    host_.showHint(tools_->hint(modifiers));
}

void frmMapEdit::optionsPickedUp() {
    host_.syncOptionChecks();
}

void frmMapEdit::requestTemplateManager(qx::BlockPosition p) {
    emit templateManagerRequested(p.x, p.y);
}

void frmMapEdit::clearTools() {
    tools_->clear();
    updateOverlays();
    showModifierHint(Qt::NoModifier);
}

// ---- Closing ---------------------------------------------------------------------------

bool frmMapEdit::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        watchFrame();
    return QWidget::event(event);
}

// The workspace frame is closed by its own title bar button; the view watches it.
void frmMapEdit::watchFrame() {
    QMdiSubWindow* current = frame();
    if (current == watchedFrame_)
        return;
    if (watchedFrame_)
        watchedFrame_->removeEventFilter(this);
    watchedFrame_ = current;
    if (current)
        current->installEventFilter(this);
}

bool frmMapEdit::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over the picture scrolls the view, whether or not the window system
    // would pass the event on to the window.
    if (watched == picMap && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    // Every repaint of the picture, also of a part that another window uncovered, brings
    // the tool bar's indicator up to date; when it already is, the tool bar is left alone.
    if (watched == picMap && event->type() == QEvent::Paint)
        host_.followCurrentTool();
    if (watched == picMap && event->type() == QEvent::ToolTip) {
        logic_->showToolTip(*static_cast<QHelpEvent*>(event), {scroll(), zoom_});
        return true;
    }
    // The block under the pointer shows its references only while the pointer is there.
    if (watched == picMap && event->type() == QEvent::Leave) {
        pointerOver_ = false;
        updateReferences();
    }
    if (watched == watchedFrame_) {
        if (event->type() == QEvent::Close && refuseClose()) {
            event->ignore();
            return true;
        }
        // Closing the frame hides the view inside it; showing the frame again (the next
        // New or Open) shows the view with it.
        if (event->type() == QEvent::ShowToParent && isHidden())
            show();
    }
    return QWidget::eventFilter(watched, event);
}

void frmMapEdit::closeEvent(QCloseEvent* event) {
    if (refuseClose())
        event->ignore();
    else
        event->accept();
}

// While a path is open the palettes and menus are locked until it is finished here; a
// closed view could never finish it.
bool frmMapEdit::refuseClose() {
    if (!state_.placingPath())
        return false;
    prompter_.tell(SpriteTool::pathOpenWarning(), MessageIcon::Warning);
    return true;
}

// ---- Wheel and keys --------------------------------------------------------------------

void frmMapEdit::scrollBy(int columns, int rows) {
    if (columns != 0)
        HScroll->setValue(HScroll->value() + columns);
    if (rows != 0)
        VScroll->setValue(VScroll->value() + rows);
}

void frmMapEdit::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        zoomWheel(*event);
        event->accept();
        return;
    }
    QPoint delta = event->angleDelta();
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    // Turning the wheel away from the user (a positive delta) shows what lies above.
    const QPoint notches = scrollNotches_.add(delta);
    scrollBy(-notches.x() * BlocksPerNotch, -notches.y() * BlocksPerNotch);
    event->accept();
}

// Ctrl + wheel: a notch away from the user zooms in one level, towards the user out,
// around the block under the pointer.
void frmMapEdit::zoomWheel(const QWheelEvent& event) {
    const QPoint delta = event.angleDelta();
    const int notches = zoomNotches_.add(QPoint(0, delta.y() != 0 ? delta.y() : delta.x())).y();
    if (notches == 0)
        return;
    const QPointF local = picMap->mapFromGlobal(event.globalPosition());
    const QPointF area = local - QPointF(picMap->contentsRect().topLeft());
    zoomAround(zoom_.stepped(notches), QPoint(static_cast<int>(std::floor(area.x())),
                                              static_cast<int>(std::floor(area.y()))));
}

void frmMapEdit::keyReleaseEvent(QKeyEvent* event) {
    showModifierHint(modifiersAfter(*event, false));
    QWidget::keyReleaseEvent(event);
}

void frmMapEdit::keyPressEvent(QKeyEvent* event) {
    showModifierHint(modifiersAfter(*event, true));
    if (toolKey(*event)) {
        event->accept();
        return;
    }
    if (!scrollByKey(*event, *HScroll, *VScroll)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool frmMapEdit::toolKey(const QKeyEvent& event) {
    return tools_->key(event);
}

void frmMapEdit::followModifierKey(const QKeyEvent& event) {
    if (picMap->underMouse())
        showModifierHint(modifiersAfter(event, event.type() == QEvent::KeyPress));
}

void frmMapEdit::showBlock(int x, int y) {
    const qx::BlockPosition p = qx::clampToMap(state_.doc, {x, y});
    HScroll->setValue(p.x - state_.ViewWidth / 2);
    VScroll->setValue(p.y - state_.ViewHeight / 2);
    picMap->flash(blocksToArea({p.x, p.y, p.x + 1, p.y + 1}));
}

// ---- Zoom and grid ---------------------------------------------------------------------

int frmMapEdit::blockPixels() const {
    return zoom_.blockPixels();
}

std::int16_t frmMapEdit::mapPixel(std::int16_t screenPixel) const {
    if (zoom_.isUnit())
        return screenPixel;
    return static_cast<std::int16_t>(std::clamp(zoom_.toMap(screenPixel),
                                                int{std::numeric_limits<std::int16_t>::min()},
                                                int{std::numeric_limits<std::int16_t>::max()}));
}

QPoint frmMapEdit::areaCentre() const {
    const QSize area = picMap->image().size();
    return {area.width() / 2, area.height() / 2};
}

void frmMapEdit::fitMapInView() {
    setZoom(fitMapZoom(outerSize(), state_.doc.MapWidth, state_.doc.MapHeight));
}

void frmMapEdit::setZoom(ViewZoom zoom) {
    changeZoom(zoom, areaCentre(), true);
}

void frmMapEdit::zoomAround(ViewZoom zoom, QPoint areaPixel) {
    changeZoom(zoom, areaPixel, false);
}

// The block under `areaPixel` stays under it, or goes to the new centre of a drawing area
// whose size changed, as far as the scroll ranges allow: the scroll values move by whole
// blocks, so the block's new place contains the pixel.
void frmMapEdit::changeZoom(ViewZoom zoom, QPoint areaPixel, bool centred) {
    if (zoom == zoom_)
        return;
    const QSize area = picMap->image().size().expandedTo(QSize(1, 1));
    areaPixel = QPoint(std::clamp(areaPixel.x(), 0, area.width() - 1),
                       std::clamp(areaPixel.y(), 0, area.height() - 1));
    const QPoint anchor(HScroll->value() + zoom_.toMap(areaPixel.x()) / Block,
                        VScroll->value() + zoom_.toMap(areaPixel.y()) / Block);
    zoom_ = zoom;
    drawing_->setZoom(zoom);
    {
        // The layout changes the scroll ranges; nothing is drawn until all is set.
        QScopedValueRollback<bool> zooming(zooming_, true);
        DoResize();
        if (centred)
            areaPixel = areaCentre();
        const int side = blockPixels();
        HScroll->setValue(anchor.x() - areaPixel.x() / side);
        VScroll->setValue(anchor.y() - areaPixel.y() / side);
        LastScrollX = HScroll->value();
        LastScrollY = VScroll->value();
    }
    // The pointer has not moved on screen, but lies over other map pixels now.
    PointerX = mapPixel(wholePixel(pointerArea_.x()));
    PointerY = mapPixel(wholePixel(pointerArea_.y()));
    setWindowTitle(zoom_.isUnit() ? QStringLiteral("Map Editor")
                                  : QStringLiteral("Map Editor \u2014 %1 %").arg(zoom_.percent()));
    refresh();
    updateOverlays();
    updateGrid();
    picMap->showImage();
}

void frmMapEdit::setGridShown(bool shown) {
    gridShown_ = shown;
    updateGrid();
}

void frmMapEdit::updateGrid() {
    const bool visible =
        gridShown_ && blockPixels() * picMap->devicePixelRatioF() >= LeastGridBlock;
    if (!visible) {
        picMap->setGrid(std::nullopt);
        return;
    }
    picMap->setGrid(MapPicture::Grid{blockPixels(), scroll()});
}

bool frmMapEdit::referencesShown() const {
    return logic_->referencesShown();
}

void frmMapEdit::setReferencesShown(bool shown) {
    logic_->setReferencesShown(shown);
    updateReferences();
}

void frmMapEdit::updateReferences() {
    const auto pointer = pointerOver_ ? std::optional(pointerBlock()) : std::nullopt;
    logic_->updateReferences({scroll(), zoom_}, pointer);
}
