#pragma once

#include "document/blockediting.h"
#include "document/tool.h"
#include "editor/workspacehost.h"
#include "view/tools/maptool.h"
#include "view/tools/maptoolcontext.h"
#include "view/viewzoom.h"
#include "view/wheelnotches.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class EditorDocument;
class MapDrawing;
class MapLogicView;
class MapTools;
class Prompter;
class WorkspaceHost;
class MapPicture;
class QKeyEvent;
class QMdiSubWindow;
class QScrollBar;
class QWheelEvent;

// The map view: the map drawn block by block with two scroll bars. The view lays itself
// out, scrolls, zooms and shows the grid; it passes the pointer and the keys on to its map
// tools (makeMapTools) and shows their overlays and hints; MapDrawing draws the map into
// picMap's image and shows the part it changed.
class frmMapEdit : public QWidget, private MapToolContext {
    Q_OBJECT

public:
    frmMapEdit(EditorDocument& document, Prompter& prompter, WorkspaceHost& host,
               QWidget* parent = nullptr);
    ~frmMapEdit() override;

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
    // The left button's press at the last pointer position: the tool that takes it
    // applies the current tool there.
    void ChangeIcon();
    // A left-button drag in progress ends here: it becomes a step of the history of its
    // own, and the rest of the drag edits nothing until the next press.
    void endStroke();
    // The left button went down on the picture and has not come up yet.
    bool strokeInProgress() const;

    // The last pointer position in the drawing area, whole pixels.
    QPoint pointer() const { return {PointerX, PointerY}; }
    // The scroll values of the last incremental redraw.
    QPoint lastScroll() const { return {LastScrollX, LastScrollY}; }

    // A key for the map tools (Ctrl+C, Ctrl+X, Ctrl+V, Delete, Escape), from wherever in
    // the main window no other control took it. Returns whether a tool took it.
    bool toolKey(const QKeyEvent& event);
    // A modifier key pressed or released anywhere in the main window: while the pointer
    // is over the picture the tool bar shows what the modifiers held now would do.
    void followModifierKey(const QKeyEvent& event);

    // The blocks selected with Ctrl and the left button; nullopt when none are.
    std::optional<qx::BlockRect> selection() const;
    // Copied blocks float under the pointer until a click places them.
    bool stampFloating() const;

    // The zoom is the view's own: not stored in the map, no edit, kept by New and Open.
    // Each change draws the view anew; the block under the given drawing-area pixel (by
    // default the centre) stays under it as far as the scroll ranges allow. A left-button
    // drag in progress ends.
    ViewZoom zoom() const override { return zoom_; }
    void setZoom(ViewZoom zoom);
    void zoomAround(ViewZoom zoom, QPoint areaPixel);
    void zoomIn() { setZoom(zoom_.in()); }
    void zoomOut() { setZoom(zoom_.out()); }
    void resetZoom() { setZoom(ViewZoom()); }
    // The largest zoom at which the window shows the whole map, the lowest when none does.
    void fitMapInView();
    // The block grid over the picture, off at first; hidden while blocks are too small.
    bool gridShown() const { return gridShown_; }
    void setGridShown(bool shown);
    void toggleGrid() { setGridShown(!gridShown_); }
    // Scrolls map block (x, y), moved into the map, to the middle of the view as far as
    // the scroll ranges allow, and flashes it over the picture for a moment.
    void showBlock(int x, int y);
    // In the function layer, what every function block in view acts on, off at first;
    // otherwise only the block under the pointer shows it.
    bool referencesShown() const;
    void setReferencesShown(bool shown);
    void toggleReferences() { setReferencesShown(!referencesShown()); }

    // Owned by Qt.
    MapPicture* picMap = nullptr;
    QScrollBar* HScroll = nullptr;
    QScrollBar* VScroll = nullptr;

signals:
    // The sprite tool's right click asks for the sprite template manager, with the
    // templates that start on block (column, row) selected; the view is repainted when
    // it has closed.
    void templateManagerRequested(int column, int row);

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
    QPoint scroll() const;
    void followDocument();
    // The document's changes, drawn as the edits here draw them.
    void showBlocks(const QRect& blocks);
    void showTemplates();
    QMdiSubWindow* frame() const;
    QSize outerSize() const;
    void watchFrame();
    bool refuseClose();

    // Pointer events, passed on to the tools.
    void pointerPressed(QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons);
    void pointerMoved(QPointF position, Qt::MouseButtons buttons);
    void pointerReleased(Qt::MouseButton button, Qt::MouseButtons buttons);
    void recordPointer(QPointF position);
    MapTool::Pointer toolPointer(Qt::MouseButton button) const;
    void clearTools();

    void scrollBy(int columns, int rows);
    void zoomWheel(const QWheelEvent& event);

    // Screen pixels a block is wide at the zoom; a screen position as map pixels.
    int blockPixels() const;
    std::int16_t mapPixel(std::int16_t screenPixel) const;
    QPoint areaCentre() const;
    void changeZoom(ViewZoom zoom, QPoint areaPixel, bool centred);
    void updateGrid();
    void updateReferences();

    // What the tools use of the view.
    EditorDocument& document() override { return document_; }
    Prompter& prompter() override { return prompter_; }
    qx::BlockPosition pointerBlock() const override;
    Qt::KeyboardModifiers pointerModifiers() const override;
    QRect blocksToArea(const qx::BlockRect& blocks) const override;
    void paintBlock(qx::BlockPosition p) override { PaintBlock(p.x, p.y); }
    ParameterPicker* parameterPicker() override { return host_.parameterPicker(); }
    void paintBlocks(const qx::BlockRect& blocks) override {
        showBlocks(
            QRect(blocks.left, blocks.top, blocks.right - blocks.left, blocks.bottom - blocks.top));
    }
    void holdTemplateRepaint(bool hold) override { templatesDrawnByTool_ = hold; }
    void updateOverlays() override;
    void showModifierHint(Qt::KeyboardModifiers modifiers) override;
    void optionsPickedUp() override;
    void requestTemplateManager(qx::BlockPosition p) override;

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

    std::unique_ptr<MapDrawing> drawing_;
    std::unique_ptr<MapTools> tools_;
    std::unique_ptr<MapLogicView> logic_;
    // A tool is placing a template or node and repaints its block itself.
    bool templatesDrawnByTool_ = false;
    bool layingOut_ = false;
    bool pictureResized_ = false;
    // The window's last size that was large enough to lay out, at first the designed one.
    QSize laidOutSize_{312, 216};
    WheelNotches scrollNotches_;
    WheelNotches zoomNotches_;
    ViewZoom zoom_;
    bool zooming_ = false;
    bool gridShown_ = false;
    // The last pointer position in the drawing area, screen pixels.
    QPointF pointerArea_;
    // A pointer event came since the pointer last left the picture.
    bool pointerOver_ = false;
};
