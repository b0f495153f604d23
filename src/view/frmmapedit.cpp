#include "view/frmmapedit.h"

#include "app/editordocument.h"
#include "app/prompter.h"
#include "document/commands/addpathnodecommand.h"
#include "document/commands/addtemplatecommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/defaultshapes.h"
#include "document/floodfill.h"
#include "document/numbertext.h"
#include "document/rectanglefill.h"
#include "document/regionedits.h"
#include "document/tool.h"
#include "document/typednumber.h"
#include "documentjson.h"
#include "palettes/frmblocks.h"
#include "palettes/toolindicator.h"
#include "palettes/workspacehost.h"
#include "render/blockrenderer.h"
#include "render/linewalk.h"
#include "render/scaledrender.h"
#include "sprites/frmspriteedit.h"
#include "sprites/spritekinds.h"
#include "sprites/spritelist.h"
#include "view/mappicture.h"
#include "view/mapviewlayout.h"
#include "view/viewscrollbar.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

constexpr int Block = BlockRenderer::BlockSize;
constexpr int WheelNotch = 120; // angle delta of one notch, in eighths of a degree
constexpr int BlocksPerNotch = 3;

constexpr char PathOpenWarning[] =
    "A sprite is currently being edited, please complete this sprite's path first";
constexpr char TemplatesFull[] = "This map already has 32767 sprite templates, as many as a map "
                                 "can hold. Delete one before creating another.";
constexpr char PathFull[] = "This path now has 32767 places, as many as a path can hold. The "
                            "sprite's path ends here.";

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
    followDocument();
    load();
}

// The view shows every change of the document, whoever made it: an edit here, an undo or
// redo, a dialog.
void frmMapEdit::followDocument() {
    connect(&document_, &EditorDocument::blocksChanged, this, &frmMapEdit::showBlocks);
    connect(&document_, &EditorDocument::templatesChanged, this, &frmMapEdit::showTemplates);
    connect(&document_, &EditorDocument::documentReplaced, this, &frmMapEdit::endStroke);
    connect(&document_, &EditorDocument::documentReplaced, this, &frmMapEdit::endRegionEditing);
    // The sprite tool and an open path leave no selection or stamp behind.
    const auto leaveRegionEditing = [this] {
        if (!regionEditing())
            endRegionEditing();
    };
    connect(&document_, &EditorDocument::toolChanged, this, leaveRegionEditing);
    connect(&document_, &EditorDocument::toolModeChanged, this, leaveRegionEditing);
    connect(&document_, &EditorDocument::pathPlacementChanged, this, leaveRegionEditing);
}

void frmMapEdit::showBlocks(const QRect& blocks) {
    if (blocks.width() == 1 && blocks.height() == 1) {
        PaintBlock(blocks.x(), blocks.y());
        return;
    }
    const QRect pixels = drawBlocks(blocks, QPoint(HScroll->value(), VScroll->value()));
    if (tool() == qx::Tool::Sprites && zoom_.isUnit()) {
        // The blocks were drawn over the templates there: they are drawn again, as a full
        // repaint draws them, over the blocks.
        staleTemplates_ |= pixels;
        drawTemplates();
    }
    showChanges();
}

// The sprite tool repaints the block it placed on itself; any other change of the
// templates (an undo, the template manager) may uncover blocks anywhere.
void frmMapEdit::showTemplates() {
    if (!placingSprite_ && tool() == qx::Tool::Sprites)
        refresh();
}

qx::Tool frmMapEdit::tool() const {
    return qx::toolOf(state_);
}

void frmMapEdit::load() {
    document_.setDefaultShapes(qx::DefaultShapesTable);
    // The block palette waits for a map view before it takes clicks.
    frmBlocks& blocks = host_.blocks();
    blocks.setEnabled(true);
    if (QMdiSubWindow* frame = host_.frameOf(&blocks))
        frame->setEnabled(true);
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
    endDrag();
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
    host_.toolIndicator().showCurrentTool();
    const QPoint scroll(HScroll->value(), VScroll->value());
    // Every pixel is drawn anew, so the image's ring offset goes back to 0.
    picMap->straighten();
    QImage& image = picMap->image();
    const QSize covered(
        std::clamp(state_.doc.MapWidth - scroll.x(), 0, int{state_.ViewWidth}) * blockPixels(),
        std::clamp(state_.doc.MapHeight - scroll.y(), 0, int{state_.ViewHeight}) * blockPixels());
    // Only a picture that is not yet laid out has room that no block covers.
    if (covered != image.size() && !image.isNull())
        image.fill(Qt::black);
    drawBlocks(viewBlocks(), scroll);
    // The whole image is shown below, so the templates' own boxes are not collected.
    staleTemplates_ = QRegion();
    // Away from 100 % the blocks were drawn with the templates over them.
    if (tool() == qx::Tool::Sprites && zoom_.isUnit()) {
        const qx::SpriteList& templates = state_.doc.SpriteTemplates;
        templateIndex_.sync(templates);
        templateIndex_.draw(image, -Block * scroll, image.rect(), templates);
    }
    shown_ = image.rect();
    showChanges();
}

void frmMapEdit::NewView() {
    const int h = HScroll->value();
    const int v = VScroll->value();
    if (zooming_) {
        // A change of zoom draws everything anew once the scroll values are set.
        LastScrollX = h;
        LastScrollY = v;
        return;
    }
    const bool scrolled = h != LastScrollX || v != LastScrollY;
    const int dx = (LastScrollX - h) * blockPixels();
    const int dy = (LastScrollY - v) * blockPixels();
    updateGrid();
    picMap->scrollImage(dx, dy);
    if (scrolled)
        picMap->showImage();
    // Away from 100 % every strip is drawn with the templates over it.
    const bool sprites = tool() == qx::Tool::Sprites && zoom_.isUnit();
    staleTemplates_.translate(dx, dy);
    if (sprites && scrolled)
        drawTemplates();
    // Each strip includes the line of blocks at the old edge; the templates are drawn
    // over each strip only, as the moved pixels show them already.
    if (h != LastScrollX) {
        const QRect strip = h < LastScrollX ? paintColumns(LastScrollX, h, -1)
                                            : paintColumns(LastScrollX + state_.ViewWidth - 1,
                                                           h + state_.ViewWidth - 1, 1);
        if (sprites)
            drawTemplatesIn(strip);
    }
    if (v != LastScrollY) {
        const QRect strip = v < LastScrollY ? paintRows(LastScrollY, v, -1)
                                            : paintRows(LastScrollY + state_.ViewHeight - 1,
                                                        v + state_.ViewHeight - 1, 1);
        if (sprites)
            drawTemplatesIn(strip);
    }
    if (scrolled)
        restartDragLine();
    LastScrollX = h;
    LastScrollY = v;
    showChanges();
    // The overlays stay over their blocks; the whole area is painted anew anyway.
    if (scrolled && !picMap->overlays().empty())
        updateOverlays();
}

QRect frmMapEdit::paintColumns(int from, int to, int step) {
    const QRect view = viewBlocks();
    const int left = step > 0 ? from : to;
    return drawBlocks(QRect(left, view.top(), std::abs(to - from) + 1, view.height()),
                      view.topLeft());
}

QRect frmMapEdit::paintRows(int from, int to, int step) {
    const QRect view = viewBlocks();
    const int top = step > 0 ? from : to;
    return drawBlocks(QRect(view.left(), top, view.width(), std::abs(to - from) + 1),
                      view.topLeft());
}

QRect frmMapEdit::viewBlocks() const {
    return {HScroll->value(), VScroll->value(), state_.ViewWidth, state_.ViewHeight};
}

// The blocks of `blocks` that the view shows, the view's top-left block at `scroll`; the
// same pixels as drawBlock for each, with the scroll values and the image's pixels
// fetched once for all of them.
QRect frmMapEdit::drawBlocks(QRect blocks, QPoint scroll) {
    const QRect view(scroll, QSize(state_.ViewWidth, state_.ViewHeight));
    const QRect drawn = blocks & view & QRect(0, 0, state_.doc.MapWidth, state_.doc.MapHeight);
    if (drawn.isEmpty())
        return {};
    if (!zoom_.isUnit())
        return drawZoomedBlocks(drawn, scroll);
    const QPoint topLeft = (drawn.topLeft() - scroll) * Block;
    const QRect pixels(topLeft, drawn.size() * Block);
    // Each piece of the image, as its ring offset splits it, draws the blocks in it.
    picMap->drawInView(pixels, [&](QImage& piece, QPoint offset) {
        const QRect inPiece = (pixels & QRect(offset, piece.size())).translated(-topLeft);
        // Whole blocks, counted from the first drawn one (QPoint's division rounds).
        const QRect blocksInPiece(
            drawn.topLeft() + QPoint(inPiece.left() / Block, inPiece.top() / Block),
            drawn.topLeft() + QPoint(inPiece.right() / Block, inPiece.bottom() / Block));
        BlockRenderer::paintBlocks(
            piece, topLeft + (blocksInPiece.topLeft() - drawn.topLeft()) * Block - offset,
            state_.doc, blocksInPiece, tool(), state_.options.highlightForeground);
    });
    shown_ |= pixels;
    return pixels;
}

// Blocks inside the view and the map, drawn at the zoom: above 100 % as the renderer
// enlarges the map, below as it reduces it, the templates over them with the sprite tool.
QRect frmMapEdit::drawZoomedBlocks(QRect drawn, QPoint scroll) {
    const int side = blockPixels();
    const QPoint topLeft = (drawn.topLeft() - scroll) * side;
    const QRect pixels(topLeft, drawn.size() * side);
    const bool highlight = state_.options.highlightForeground;
    if (zoom_.scale() > 1) {
        picMap->drawInView(pixels, [&](QImage& piece, QPoint offset) {
            ScaledRender::paintMap(piece, topLeft - offset, state_.doc, drawn, tool(), highlight,
                                   zoom_.scale());
        });
    } else {
        const QImage reduced =
            ScaledRender::renderReduced(state_.doc, drawn, tool(), highlight, zoom_.reduction());
        picMap->drawInView(pixels, [&](QImage& piece, QPoint offset) {
            BlockRenderer::copyPicture(piece, topLeft - offset, reduced, reduced.rect());
        });
    }
    shown_ |= pixels;
    return pixels;
}

void frmMapEdit::PaintBlock(int AbsX, int AbsY, bool SupressSprites) {
    drawBlock(AbsX, AbsY, !SupressSprites);
    showChanges();
}

void frmMapEdit::DrawSprites() {
    drawTemplates();
    showChanges();
}

void frmMapEdit::drawBlock(int x, int y, bool withSprites) {
    const int vx = x - HScroll->value();
    const int vy = y - VScroll->value();
    if (vx < 0 || vx >= state_.ViewWidth || vy < 0 || vy >= state_.ViewHeight ||
        !state_.doc.contains(x, y)) {
        // A node placed out of view (a drag past the view's edge) still has a path that
        // may cross the view.
        if (withSprites && state_.ToolMode == qx::tool::Sprites)
            drawTemplates();
        return;
    }
    if (!zoom_.isUnit()) {
        // The block is drawn with the templates over it; a template placed on it may
        // reach anywhere in the view.
        if (withSprites && tool() == qx::Tool::Sprites)
            drawTemplates();
        else
            drawBlocks(QRect(x, y, 1, 1), QPoint(HScroll->value(), VScroll->value()));
        return;
    }
    const QRect pixels(vx * Block, vy * Block, Block, Block);
    const qx::Block& block = state_.doc.block(x, y);
    bool drawn = false;
    picMap->drawInView(pixels, [&](QImage& piece, QPoint offset) {
        drawn = BlockRenderer::drawBlockPicture(piece, pixels.topLeft() - offset, block, tool());
    });
    // With the sprite tool an edited block shows the templates at once; its foreground
    // mark then lies over them.
    const bool sprites = tool() == qx::Tool::Sprites;
    if (sprites) {
        staleTemplates_ |= pixels;
        if (withSprites)
            drawTemplates();
    }
    if (drawn && state_.options.highlightForeground && block.foreground()) {
        picMap->drawInView(pixels, [&](QImage& piece, QPoint offset) {
            BlockRenderer::drawForegroundMark(piece, pixels.topLeft() - offset);
        });
        if (sprites)
            staleTemplates_ |= pixels;
    }
    shown_ |= pixels;
}

void frmMapEdit::drawTemplatesIn(const QRect& area) {
    const QRect drawn = area & picMap->image().rect();
    if (drawn.isEmpty())
        return;
    const qx::SpriteList& templates = state_.doc.SpriteTemplates;
    const QPoint origin(-Block * HScroll->value(), -Block * VScroll->value());
    picMap->drawInView(drawn, [&](QImage& piece, QPoint offset) {
        templateIndex_.draw(piece, origin - offset, drawn.translated(-offset), templates);
    });
    shownTemplates_ |= drawn;
}

// Drawing the templates again over pixels that show them changes nothing, so only what
// was added to them since, and the stale pixels, are drawn. Anything else that changed
// in the list (the index is then rebuilt) draws every template over the whole area.
void frmMapEdit::drawTemplates() {
    if (!zoom_.isUnit()) {
        // Blocks and templates are drawn together away from 100 %.
        drawBlocks(viewBlocks(), QPoint(HScroll->value(), VScroll->value()));
        return;
    }
    const qx::SpriteList& templates = state_.doc.SpriteTemplates;
    const std::uint32_t firstNew = templateIndex_.sync(templates);
    const QRegion stale = std::exchange(staleTemplates_, QRegion());
    for (const QRect& rect : stale)
        drawTemplatesIn(rect);
    if (firstNew >= templateIndex_.itemCount())
        return;
    const QRect area = picMap->image().rect();
    if (firstNew == 0) {
        drawTemplatesIn(area);
        return;
    }
    // What was added lies after every other item: drawn over the rest, where it lies.
    const QPoint origin(-Block * HScroll->value(), -Block * VScroll->value());
    picMap->drawInView(area, [&](QImage& piece, QPoint offset) {
        templateIndex_.draw(piece, origin - offset, piece.rect(), templates, firstNew);
    });
    for (const QRect& bounds : templateIndex_.itemBounds(templates, firstNew))
        if (const QRect shown = bounds.translated(origin) & area; !shown.isEmpty())
            shownTemplates_ |= shown;
}

void frmMapEdit::showChanges() {
    picMap->showImageRect(shown_);
    for (const QRect& rect : shownTemplates_)
        picMap->showImageRect(rect);
    shown_ = QRect();
    shownTemplates_ = QRegion();
}

// ---- Pointer ---------------------------------------------------------------------------

void frmMapEdit::recordPointer(QPointF position) {
    pointerArea_ = position;
    // Screen pixels become map pixels before any tool sees them.
    PointerX = mapPixel(wholePixel(position.x()));
    PointerY = mapPixel(wholePixel(position.y()));
    const qx::BlockPosition b = pointerBlock();
    host_.toolIndicator().setPosition(
        QString::fromStdString(qx::numberText(b.x) + ", " + qx::numberText(b.y)));
}

// The block under the pointer, in or out of the map; divisions truncate toward zero.
qx::BlockPosition frmMapEdit::pointerBlock() const {
    return {HScroll->value() + PointerX / Block, VScroll->value() + PointerY / Block};
}

void frmMapEdit::pointerMoved(QPointF position, Qt::MouseButtons buttons) {
    recordPointer(position);
    showModifierHint(picMap->pointerModifiers());
    if (stamp_)
        updateOverlays();
    if ((buttons & Qt::LeftButton) && !dragEnded_ && leftDrag_ != LeftDrag::Paint) {
        regionDragTo();
        return;
    }
    if ((buttons & Qt::LeftButton) && !dragEnded_)
        dragTo();
    const qx::BlockPosition b = pointerBlock();
    if ((buttons & Qt::RightButton) && tool() == qx::Tool::Icons && state_.doc.contains(b.x, b.y))
        document_.setCurrentItem(state_.doc.IconMap(b.x, b.y));
}

void frmMapEdit::pointerPressed(QPointF position, Qt::MouseButton button, Qt::MouseButtons) {
    // The press records its position as a move would: a click must edit the block under
    // the pointer even when no move came before it.
    recordPointer(position);
    if (button == Qt::LeftButton) {
        leftHeld_ = true;
        dragEnded_ = false;
        if (regionPress(picMap->pointerModifiers()))
            return;
        ChangeIcon();
        if (tool() != qx::Tool::Sprites && state_.doc.hasMap()) {
            dragBlock_ = qx::clampToMap(state_.doc, pointerBlock());
            dragBlockEdited_ = true;
        }
    }
    if (button != Qt::RightButton || !state_.doc.hasMap())
        return;
    // A press on the border just outside the drawing area picks from the block beside it.
    pickUpAt(qx::clampToMap(state_.doc, pointerBlock()));
    document_.notifyToolChanged();
}

void frmMapEdit::pointerReleased(Qt::MouseButton, Qt::MouseButtons buttons) {
    if (buttons & Qt::LeftButton)
        return;
    if (leftDrag_ != LeftDrag::Paint && !dragEnded_)
        regionRelease();
    leftDrag_ = LeftDrag::Paint;
    dragBlock_.reset();
    leftHeld_ = false;
    dragEnded_ = false;
    // The stroke from press to release is one step of the history.
    document_.endStep();
}

void frmMapEdit::endDrag() {
    dragBlock_.reset();
    // A selection or fill rectangle being dragged is dropped with the drag.
    if (leftDrag_ != LeftDrag::Paint) {
        leftDrag_ = LeftDrag::Paint;
        fillRectangle_.reset();
        updateOverlays();
    }
    if (leftHeld_)
        dragEnded_ = true;
    document_.endStep();
}

void frmMapEdit::endStroke() {
    endDrag();
}

// A scroll moves the map under a pointer that stays put: the line goes on from the
// block now under the pointer, not across the blocks between it and the one edited
// before the scroll, which the pointer never crossed.
void frmMapEdit::restartDragLine() {
    if (!dragBlock_)
        return;
    dragBlock_ = qx::clampToMap(state_.doc, pointerBlock());
    dragBlockEdited_ = false;
}

// A left-button move. With the icon, shape and function tools every block on the line
// from the block edited last is edited once, so that a fast drag leaves no gaps; the
// sprite tool acts once per move.
void frmMapEdit::dragTo() {
    if (!state_.doc.hasMap())
        return;
    const qx::BlockPosition to = qx::clampToMap(state_.doc, pointerBlock());
    if (tool() == qx::Tool::Sprites || !dragBlock_) {
        ChangeIcon();
    } else {
        const LineWalk line(QPoint(dragBlock_->x, dragBlock_->y), QPoint(to.x, to.y));
        const int first = line.steps() == 0 || !dragBlockEdited_ ? 0 : 1;
        for (int i = first; i <= line.steps(); ++i) {
            const QPoint p = line.point(i);
            editBlock({p.x(), p.y()});
        }
    }
    if (tool() != qx::Tool::Sprites) {
        dragBlock_ = to;
        dragBlockEdited_ = true;
    }
}

void frmMapEdit::ChangeIcon() {
    if (!state_.doc.hasMap())
        return;
    const qx::BlockPosition p = qx::clampToMap(state_.doc, pointerBlock());
    if (tool() == qx::Tool::Sprites) {
        spriteLeftClick(p);
        PaintBlock(p.x, p.y);
        return;
    }
    editBlock(p);
}

void frmMapEdit::editBlock(qx::BlockPosition p) {
    if (!state_.doc.contains(p.x, p.y))
        return;
    document_.resetItemBeyondShapes();
    // Nothing is written, and nothing needs drawing, with the function tool before a
    // function has been chosen. A block that keeps its bytes is still written: the tool
    // sets its part's bit all the same. The document's blocksChanged draws it.
    if (const std::optional<qx::Block> block = qx::toolBlock(state_, p))
        document_.push(std::make_unique<qx::PaintBlocksCommand>(p.x, p.y, *block,
                                                                qx::toolDirtyBit(state_.ToolMode)));
}

void frmMapEdit::pickUpAt(qx::BlockPosition p) {
    switch (tool()) {
    case qx::Tool::Icons:
    case qx::Tool::Shapes:
        document_.pickUp(p);
        break;
    case qx::Tool::Functions:
        document_.pickUp(p);
        host_.syncOptionChecks();
        break;
    case qx::Tool::Sprites:
        spriteRightClick(p);
        break;
    default:
        break;
    }
}

// ---- Sprite tool -----------------------------------------------------------------------

void frmMapEdit::spriteLeftClick(qx::BlockPosition p) {
    const qx::SpriteList& templates = state_.doc.SpriteTemplates;
    // The open path is always the last template; a number that names none (the list was
    // replaced under it) starts a new template instead of failing.
    if (state_.EditingTemplate >= static_cast<int>(templates.size()))
        document_.endPathPlacement();
    Prompter& prompter = prompter_;
    if (state_.EditingTemplate == -1 && templates.full()) {
        prompter.tell(QString::fromLatin1(TemplatesFull), MessageIcon::Warning);
        return;
    }
    // The click repaints its block itself once the questions are answered; the
    // document's signals report the path opened or closed.
    QScopedValueRollback<bool> placing(placingSprite_, true);
    if (state_.EditingTemplate == -1)
        createTemplate(p);
    else
        placeNode(p);
    document_.endStep();
    // The tool bar tells what the next click does, path or no path.
    document_.notifyToolChanged();
}

void frmMapEdit::createTemplate(qx::BlockPosition p) {
    const bool opensPath = qx::paletteItemTakesPath(state_.CurrentItem);
    prompter_.tell(QStringLiteral("Sprite template created. ") +
                       (opensPath ? QStringLiteral("Accepting more nodes.")
                                  : QStringLiteral("This sprite requires only a starting point.")),
                   MessageIcon::Information);
    qx::SpriteRecord record;
    record.Kind = static_cast<std::uint8_t>(state_.CurrentItem + 1);
    record.X = static_cast<std::int16_t>(p.x * Block);
    record.Y = static_cast<std::int16_t>(p.y * Block);
    document_.push(std::make_unique<qx::AddTemplateCommand>(record, opensPath));
}

void frmMapEdit::placeNode(qx::BlockPosition p) {
    Prompter& prompter = prompter_;
    const auto editing = static_cast<std::size_t>(state_.EditingTemplate);
    const std::size_t nodes = state_.doc.SpriteTemplates.nodes(editing).size();
    if (nodes >= qx::SpriteList::MaxNodes) {
        // A path this long came from elsewhere; it cannot take another place.
        prompter.tell(QString::fromLatin1(PathFull), MessageIcon::Information);
        document_.endPathPlacement();
        return;
    }
    // A longer path could not be stored; it ends at its last place.
    bool last = nodes + 1 >= qx::SpriteList::MaxNodes;
    if (last)
        prompter.tell(QString::fromLatin1(PathFull), MessageIcon::Information);
    else
        last =
            prompter.askYesNo(QStringLiteral("Is this the last place that the sprite will move?"),
                              MessageIcon::Question);
    const qx::PathNode node{static_cast<std::int16_t>(p.x * Block),
                            static_cast<std::int16_t>(p.y * Block)};
    document_.push(std::make_unique<qx::AddPathNodeCommand>(editing, node, last));
}

void frmMapEdit::spriteRightClick(qx::BlockPosition p) {
    if (state_.placingPath()) {
        prompter_.tell(QString::fromLatin1(PathOpenWarning), MessageIcon::Warning);
        return;
    }
    openTemplateManager(p);
}

void frmMapEdit::openTemplateManager(qx::BlockPosition p) {
    frmSpriteEdit dialog(document_, prompter_, window());
    const qx::SpriteList& templates = state_.doc.SpriteTemplates;
    // The last template that starts on the block ends up selected.
    for (int i = 0; i < static_cast<int>(templates.size()); ++i)
        if (templates[i].column() == p.x && templates[i].row() == p.y)
            dialog.lstSpriteTemplates->setCurrentRow(i);
    dialog.setWindowModality(Qt::WindowModal); // blocks the editor's windows, not help
    dialog.exec();
    // The manager may have deleted or renumbered templates.
    refresh();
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
        host_.toolIndicator().followCurrentTool();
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
    prompter_.tell(QString::fromLatin1(PathOpenWarning), MessageIcon::Warning);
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
    // Fine-grained wheels send fractions of a notch; they add up to whole notches.
    wheelRest_ += delta;
    const int columns = wheelRest_.x() / WheelNotch;
    const int rows = wheelRest_.y() / WheelNotch;
    wheelRest_ -= QPoint(columns, rows) * WheelNotch;
    // Turning the wheel away from the user (a positive delta) shows what lies above.
    scrollBy(-columns * BlocksPerNotch, -rows * BlocksPerNotch);
    event->accept();
}

// Ctrl + wheel: a notch away from the user zooms in one level, towards the user out,
// around the block under the pointer.
void frmMapEdit::zoomWheel(const QWheelEvent& event) {
    const QPoint delta = event.angleDelta();
    zoomWheelRest_ += delta.y() != 0 ? delta.y() : delta.x();
    const int notches = zoomWheelRest_ / WheelNotch;
    zoomWheelRest_ -= notches * WheelNotch;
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
    if (regionKey(*event)) {
        event->accept();
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        scrollBy(-1, 0);
        break;
    case Qt::Key_Right:
        scrollBy(1, 0);
        break;
    case Qt::Key_Up:
        scrollBy(0, -1);
        break;
    case Qt::Key_Down:
        scrollBy(0, 1);
        break;
    case Qt::Key_PageUp:
        scrollBy(0, -VScroll->pageStep());
        break;
    case Qt::Key_PageDown:
        scrollBy(0, VScroll->pageStep());
        break;
    case Qt::Key_Home:
        HScroll->setValue(HScroll->minimum());
        if (control)
            VScroll->setValue(VScroll->minimum());
        break;
    case Qt::Key_End:
        HScroll->setValue(HScroll->maximum());
        if (control)
            VScroll->setValue(VScroll->maximum());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// ---- Selection, copy and paste, fills --------------------------------------------------

namespace {

constexpr char SelectHint[] = "Select blocks";
constexpr char FillRectangleHint[] = "Fill a rectangle";
constexpr char FloodFillHint[] = "Fill the area";
constexpr char PlaceHint[] = "Click to place the copied blocks";

constexpr Qt::KeyboardModifiers RegionModifiers = Qt::ControlModifier | Qt::ShiftModifier;
constexpr int Control = Qt::ControlModifier;
constexpr int Shift = Qt::ShiftModifier;
constexpr int ControlAndShift = Control | Shift;

bool contains(const qx::BlockRect& rect, qx::BlockPosition p) {
    return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
}

} // namespace

bool frmMapEdit::regionEditing() const {
    return state_.doc.hasMap() && tool() != qx::Tool::Sprites && !state_.placingPath();
}

QString frmMapEdit::modifierHint(Qt::KeyboardModifiers modifiers) const {
    if (!regionEditing())
        return {};
    if (stamp_)
        return QString::fromLatin1(PlaceHint);
    switch ((modifiers & RegionModifiers).toInt()) {
    case Control:
        return QString::fromLatin1(SelectHint);
    case Shift:
        return QString::fromLatin1(FillRectangleHint);
    case ControlAndShift:
        return QString::fromLatin1(FloodFillHint);
    default:
        return {};
    }
}

void frmMapEdit::showModifierHint(Qt::KeyboardModifiers modifiers) {
    host_.toolIndicator().showHint(modifierHint(modifiers));
}

bool frmMapEdit::regionPress(Qt::KeyboardModifiers modifiers) {
    leftDrag_ = LeftDrag::Paint;
    if (!regionEditing())
        return false;
    const qx::BlockPosition p = qx::clampToMap(state_.doc, pointerBlock());
    regionAnchor_ = p;
    regionMoved_ = false;
    if (stamp_) {
        placeStamp();
        dragEnded_ = true;
        return true;
    }
    switch ((modifiers & RegionModifiers).toInt()) {
    case Control:
        leftDrag_ = LeftDrag::Select;
        return true;
    case Shift:
        leftDrag_ = LeftDrag::FillRectangle;
        fillRectangle_ = qx::rectBetween(p, p);
        updateOverlays();
        return true;
    case ControlAndShift:
        pushStep(document_.floodFill(pointerBlock()));
        dragEnded_ = true;
        return true;
    default:
        return false;
    }
}

void frmMapEdit::regionDragTo() {
    const qx::BlockPosition p = qx::clampToMap(state_.doc, pointerBlock());
    regionMoved_ = regionMoved_ || p != regionAnchor_;
    const qx::BlockRect rect = qx::rectBetween(regionAnchor_, p);
    if (leftDrag_ == LeftDrag::Select) {
        if (regionMoved_)
            selection_ = rect;
    } else {
        fillRectangle_ = rect;
    }
    updateOverlays();
}

void frmMapEdit::regionRelease() {
    regionDragTo();
    if (leftDrag_ == LeftDrag::FillRectangle) {
        const qx::BlockRect rect = *fillRectangle_;
        fillRectangle_.reset();
        updateOverlays();
        pushStep(document_.rectangleFill(rect));
        return;
    }
    // A Ctrl + click without a drag: outside the selection it clears it, with none it
    // selects the one block.
    if (!regionMoved_) {
        if (!selection_)
            selection_ = qx::rectBetween(regionAnchor_, regionAnchor_);
        else if (!contains(*selection_, regionAnchor_))
            selection_.reset();
        updateOverlays();
    }
}

bool frmMapEdit::regionKey(const QKeyEvent& event) {
    if (!regionEditing())
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & (RegionModifiers | Qt::AltModifier);
    const bool control = modifiers == Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Escape:
        if (!stamp_ && !selection_)
            return false;
        // A floating stamp is dropped first; the selection goes with the next Escape.
        if (stamp_)
            stamp_.reset();
        else
            selection_.reset();
        updateOverlays();
        showModifierHint(modifiers);
        return true;
    case Qt::Key_C:
        if (!control || !selection_)
            return false;
        copySelection();
        return true;
    case Qt::Key_X:
        if (!control || !selection_)
            return false;
        copySelection();
        clearSelectedBlocks();
        return true;
    case Qt::Key_Delete:
        if (modifiers != Qt::NoModifier || !selection_)
            return false;
        clearSelectedBlocks();
        return true;
    case Qt::Key_V:
        if (!control)
            return false;
        startPaste();
        return true;
    default:
        return false;
    }
}

void frmMapEdit::copySelection() {
    const qx::BlockRegion region = qx::BlockRegion::copy(state_.doc, *selection_);
    if (region.empty())
        return;
    const std::vector<std::uint8_t> bytes = region.serialise();
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(qx::BlockRegion::MimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size())));
    // The text form, for programs that know nothing of blocks, is the region as a map of
    // its own size in the JSON form that qxm dumps and builds.
    data->setText(QString::fromStdString(qxm::documentToJson(region.asDocument())));
    QGuiApplication::clipboard()->setMimeData(data);
}

void frmMapEdit::clearSelectedBlocks() {
    pushStep(qx::clearRegion(state_, *selection_));
}

// The clipboard's region, if it holds one, floats under the pointer until a click.
void frmMapEdit::startPaste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(qx::BlockRegion::MimeType);
    if (!data || !data->hasFormat(format))
        return;
    const QByteArray bytes = data->data(format);
    auto region = qx::BlockRegion::deserialise(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())));
    if (!region || region->empty())
        return;
    stamp_ = std::move(*region);
    drawStampPicture();
    updateOverlays();
    showModifierHint(QGuiApplication::keyboardModifiers());
}

// The stamp's blocks as the view draws blocks at its zoom.
void frmMapEdit::drawStampPicture() {
    const qx::MapDocument picture = stamp_->asDocument();
    const QRect blocks(0, 0, stamp_->width(), stamp_->height());
    const bool highlight = state_.options.highlightForeground;
    if (zoom_.isUnit()) {
        stampPicture_ = QImage(blocks.size() * Block, QImage::Format_RGB32);
        BlockRenderer::paintBlocks(stampPicture_, QPoint(0, 0), picture, blocks, tool(), highlight);
    } else if (zoom_.scale() > 1) {
        stampPicture_ = ScaledRender::renderMap(picture, blocks, tool(), highlight, zoom_.scale());
    } else {
        stampPicture_ =
            ScaledRender::renderReduced(picture, blocks, tool(), highlight, zoom_.reduction());
    }
}

void frmMapEdit::placeStamp() {
    const qx::BlockPosition at = pointerBlock();
    qx::PasteStep paste = qx::pasteRegion(state_, *stamp_, at);
    pushStep(std::move(paste.command));
    stamp_.reset();
    updateOverlays();
    showModifierHint(picMap->pointerModifiers());
    if (paste.templatesLeftOut > 0)
        prompter_.tell(QString::fromStdString(paste.notice()), MessageIcon::Warning);
}

void frmMapEdit::endRegionEditing() {
    selection_.reset();
    fillRectangle_.reset();
    stamp_.reset();
    updateOverlays();
    showModifierHint(Qt::NoModifier);
}

void frmMapEdit::pushStep(std::unique_ptr<qx::EditCommand> command) {
    if (!command)
        return;
    document_.endStep();
    document_.push(std::move(command));
    document_.endStep();
}

QRect frmMapEdit::blocksToArea(const qx::BlockRect& blocks) const {
    const QPoint scroll(HScroll->value(), VScroll->value());
    return {(QPoint(blocks.left, blocks.top) - scroll) * blockPixels(),
            QSize(blocks.right - blocks.left, blocks.bottom - blocks.top) * blockPixels()};
}

void frmMapEdit::updateOverlays() {
    std::vector<MapPicture::Overlay> overlays;
    if (selection_)
        overlays.push_back({blocksToArea(*selection_), QImage()});
    if (fillRectangle_)
        overlays.push_back({blocksToArea(*fillRectangle_), QImage()});
    if (stamp_) {
        // The part that lands in the map, as the paste is clipped.
        const qx::BlockPosition at = pointerBlock();
        const qx::BlockRect landed = qx::clipToMap(
            state_.doc, {at.x, at.y, at.x + stamp_->width(), at.y + stamp_->height()});
        if (!landed.empty())
            overlays.push_back({blocksToArea(landed),
                                stampPicture_.copy(QRect(
                                    QPoint(landed.left - at.x, landed.top - at.y) * blockPixels(),
                                    blocksToArea(landed).size()))});
    }
    picMap->setOverlays(std::move(overlays));
}

void frmMapEdit::showBlock(int x, int y) {
    const qx::BlockPosition p = qx::clampToMap(state_.doc, {x, y});
    HScroll->setValue(p.x - state_.ViewWidth / 2);
    VScroll->setValue(p.y - state_.ViewHeight / 2);
    picMap->flash(blocksToArea({p.x, p.y, p.x + 1, p.y + 1}));
}

// ---- Zoom and grid ---------------------------------------------------------------------

namespace {

// Blocks smaller than this on screen show no grid: the lines would hide the blocks.
constexpr int LeastGridBlock = 8;

} // namespace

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

void frmMapEdit::zoomIn() {
    setZoom(zoom_.in());
}

void frmMapEdit::zoomOut() {
    setZoom(zoom_.out());
}

void frmMapEdit::resetZoom() {
    setZoom(ViewZoom());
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
    if (stamp_)
        drawStampPicture();
    refresh();
    updateOverlays();
    updateGrid();
    picMap->showImage();
}

void frmMapEdit::setGridShown(bool shown) {
    gridShown_ = shown;
    updateGrid();
}

void frmMapEdit::toggleGrid() {
    setGridShown(!gridShown_);
}

void frmMapEdit::updateGrid() {
    const bool visible =
        gridShown_ && blockPixels() * picMap->devicePixelRatioF() >= LeastGridBlock;
    if (!visible) {
        picMap->setGrid(std::nullopt);
        return;
    }
    picMap->setGrid(MapPicture::Grid{blockPixels(), QPoint(HScroll->value(), VScroll->value())});
}
