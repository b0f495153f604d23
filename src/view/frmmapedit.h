#pragma once

#include "document/blockediting.h"
#include "document/blockregion.h"
#include "document/tool.h"
#include "render/spriteindex.h"
#include "view/viewzoom.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class EditorDocument;
class Prompter;
class WorkspaceHost;
class MapPicture;
class QMdiSubWindow;
class QScrollBar;
class QWheelEvent;

// The map view: the map drawn block by block with two scroll bars, and the mouse tools
// that edit it. The drawing area's pixels are kept in picMap's image; every routine
// below draws into that image and then shows the part it changed.
class frmMapEdit : public QWidget {
    Q_OBJECT

public:
    frmMapEdit(EditorDocument& document, Prompter& prompter, WorkspaceHost& host,
               QWidget* parent = nullptr);

    // Fits the picture and the scroll bars to the window and the map. A left-button drag
    // in progress ends: its blocks belong to the map and the view it began on, and a New
    // or Open fits the view to its new map here.
    void DoResize();
    // Full repaint: every visible block, the sprite templates in the sprite layer, and
    // the tool bar's indicator.
    void refresh();
    // Brings the drawing area up to date after a scroll: moves the pixels already drawn
    // and paints the uncovered strips.
    void NewView();
    // Draws map block (AbsX, AbsY) where the view shows it; with the sprite tool also
    // every template, unless SupressSprites.
    void PaintBlock(int AbsX, int AbsY, bool SupressSprites = false);
    void DrawSprites();
    // Applies the current tool at the block under the last pointer position.
    void ChangeIcon();
    // A left-button stroke in progress ends here: it becomes a step of the history of its
    // own, and the rest of the drag edits nothing until the next press.
    void endStroke();
    // The left button went down on the picture and has not come up yet.
    bool strokeInProgress() const { return leftHeld_ && !dragEnded_; }

    // The last pointer position in the drawing area, whole pixels.
    QPoint pointer() const { return {PointerX, PointerY}; }
    // The scroll values of the last incremental redraw.
    QPoint lastScroll() const { return {LastScrollX, LastScrollY}; }

    // The blocks selected with Ctrl and the left button; nullopt when none are.
    std::optional<qx::BlockRect> selection() const { return selection_; }
    // Copied blocks float under the pointer until a click places them.
    bool stampFloating() const { return stamp_.has_value(); }

    // The zoom is the view's own: not stored in the map, no edit, kept by New and Open.
    // Each change draws the view anew; the block under the given drawing-area pixel (by
    // default the centre) stays under it as far as the scroll ranges allow. A left-button
    // drag in progress ends.
    ViewZoom zoom() const { return zoom_; }
    void setZoom(ViewZoom zoom);
    void zoomAround(ViewZoom zoom, QPoint areaPixel);
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // The block grid over the picture, off at first; hidden while blocks are too small.
    bool gridShown() const { return gridShown_; }
    void setGridShown(bool shown);
    void toggleGrid();
    // Scrolls map block (x, y), moved into the map, to the middle of the view as far as
    // the scroll ranges allow, and flashes it over the picture for a moment.
    void showBlock(int x, int y);

    // Owned by Qt.
    MapPicture* picMap = nullptr;
    QScrollBar* HScroll = nullptr;
    QScrollBar* VScroll = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void load();
    qx::Tool tool() const;
    void followDocument();
    // The document's changes, drawn as the edits here draw them.
    void showBlocks(const QRect& blocks);
    void showTemplates();
    QMdiSubWindow* frame() const;
    QSize outerSize() const;
    void watchFrame();
    bool refuseClose();

    // Drawing without showing; `shown_` (the blocks drawn, a bounding box, as blocks are
    // drawn in runs) and `shownTemplates_` (each template's own box, as templates lie
    // scattered) collect what the next showChanges() puts on screen.
    void drawBlock(int x, int y, bool withSprites);
    // The blocks the view shows at the current scroll values.
    QRect viewBlocks() const;
    // Each returns the drawing-area pixels it drew.
    QRect drawBlocks(QRect blocks, QPoint scroll);
    QRect drawZoomedBlocks(QRect drawn, QPoint scroll);
    QRect paintColumns(int from, int to, int step);
    QRect paintRows(int from, int to, int step);
    // The sprite layer, drawn through templateIndex_: the templates' pixels in one
    // rectangle of the drawing area over what it holds (the index brought up to date
    // before); and, bringing the index up to date, what the templates added since they
    // were last drawn, wherever it lies, together with the pixels of staleTemplates_.
    void drawTemplatesIn(const QRect& area);
    void drawTemplates();
    void showChanges();

    // Pointer handling.
    void pointerPressed(QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons);
    void pointerMoved(QPointF position, Qt::MouseButtons buttons);
    void pointerReleased(Qt::MouseButton button, Qt::MouseButtons buttons);
    void recordPointer(QPointF position);
    qx::BlockPosition pointerBlock() const;
    void dragTo();
    void endDrag();
    void restartDragLine();
    void editBlock(qx::BlockPosition p);
    void pickUpAt(qx::BlockPosition p);

    // The sprite tool.
    void spriteLeftClick(qx::BlockPosition p);
    void createTemplate(qx::BlockPosition p);
    void placeNode(qx::BlockPosition p);
    void spriteRightClick(qx::BlockPosition p);
    void openTemplateManager(qx::BlockPosition p);

    void scrollBy(int columns, int rows);
    void zoomWheel(const QWheelEvent& event);

    // Selection, copy and paste, and fills: the left button with Ctrl, Shift or both, and
    // the keys that act on the selection. None of them acts with the sprite tool or while
    // a path is being placed.
    enum class LeftDrag { Paint, Select, FillRectangle };
    bool regionEditing() const;
    QString modifierHint(Qt::KeyboardModifiers modifiers) const;
    void showModifierHint(Qt::KeyboardModifiers modifiers);
    // Takes a left press that a modifier or a floating stamp turns into a region edit.
    bool regionPress(Qt::KeyboardModifiers modifiers);
    void regionDragTo();
    void regionRelease();
    bool regionKey(const QKeyEvent& event);
    void copySelection();
    void clearSelectedBlocks();
    void startPaste();
    void placeStamp();
    void endRegionEditing();
    // An edit of many blocks as a step of its own, not merged into an open stroke.
    void pushStep(std::unique_ptr<qx::EditCommand> command);
    void updateOverlays();
    void drawStampPicture();

    // Screen pixels a block is wide at the zoom; a screen position as map pixels.
    int blockPixels() const;
    std::int16_t mapPixel(std::int16_t screenPixel) const;
    QPoint areaCentre() const;
    void changeZoom(ViewZoom zoom, QPoint areaPixel, bool centred);
    void updateGrid();
    QRect blocksToArea(const qx::BlockRect& blocks) const;

    WorkspaceHost& host_;
    Prompter& prompter_;
    EditorDocument& document_;
    // Read directly; changed through document_.
    const qx::Qxrked& state_;
    // Held as a QObject: its filter still sees events while the frame is being destroyed.
    QPointer<QObject> watchedFrame_;

    int LastScrollX = 0;
    int LastScrollY = 0;
    std::int16_t PointerX = 0;
    std::int16_t PointerY = 0;

    // The block a left-button move continues the drag from, so that a fast move also
    // edits the blocks it jumped over: the block edited last, or after a scroll the block
    // then under the pointer, not yet edited.
    std::optional<qx::BlockPosition> dragBlock_;
    bool dragBlockEdited_ = true;
    // The left button went down on the picture and has not come up yet; a drag ended
    // before the release edits nothing more until the next press.
    bool leftHeld_ = false;
    bool dragEnded_ = false;
    // The sprite tool is placing a template or node and repaints its block itself.
    bool placingSprite_ = false;
    QRect shown_;
    QRegion shownTemplates_;
    SpriteIndex templateIndex_;
    // Drawing-area pixels of the sprite layer where the templates are not shown as drawn
    // over the blocks (a block drawn again without them, a foreground mark over them):
    // the next drawing of the templates draws them there again.
    QRegion staleTemplates_;
    bool layingOut_ = false;
    bool pictureResized_ = false;
    // The window's last size that was large enough to lay out, at first the designed one.
    QSize laidOutSize_{312, 216};
    QPoint wheelRest_;
    int zoomWheelRest_ = 0;
    ViewZoom zoom_;
    bool zooming_ = false;
    bool gridShown_ = false;
    // The last pointer position in the drawing area, screen pixels.
    QPointF pointerArea_;

    LeftDrag leftDrag_ = LeftDrag::Paint;
    qx::BlockPosition regionAnchor_;
    bool regionMoved_ = false;
    std::optional<qx::BlockRect> selection_;
    std::optional<qx::BlockRect> fillRectangle_;
    std::optional<qx::BlockRegion> stamp_;
    QImage stampPicture_;
};
