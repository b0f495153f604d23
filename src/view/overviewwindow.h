#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class EditorDocument;
class QMdiSubWindow;
class SpriteIndex;
class TemplateDamage;
class frmMapEdit;

// The "Overview" tool window: the whole map reduced by a whole factor to fit the window,
// in the layer of the current tool, with the rectangle that the map view shows on it. A
// click centres the view on the block clicked; dragging the rectangle (or the pointer
// after a click) moves the view with it. The picture is drawn once and then only where
// the document says it changed, never whole for an edit; while the window is hidden it
// draws nothing and catches up when shown again.
//
// Picture pixel (x, y) shows map pixel (x * f + f / 2, y * f + f / 2) of the map as the
// renderer draws it in the layer (clamped to the map's last pixel), f being reduction():
// nearest neighbour, without the foreground marks, which one pixel of a block would not
// show.
class OverviewWindow : public QWidget {
    Q_OBJECT

public:
    OverviewWindow(EditorDocument& document, frmMapEdit& view, QWidget* parent = nullptr);
    ~OverviewWindow() override;

    // A tool window of the workspace with a title and a close button, which hides it.
    static constexpr Qt::WindowFlags FrameFlags =
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    static constexpr int Margin = 2; // room for the rectangle's outline at the map's edge

    // The reduced map as last drawn, and where it lies in the window.
    const QImage& picture() const { return picture_; }
    int reduction() const { return reduction_; }
    QPoint pictureOrigin() const;
    // The picture pixels that show the view's blocks; the outline lies around them.
    QRect viewRect() const { return viewRect_; }
    // Picture pixels drawn since the window was made, for the tests and benchmarks.
    std::int64_t drawnPixels() const { return drawnPixels_; }

    // The document's changes, drawn into the picture as it announces them.
    void showBlocks(const QRect& blocks);
    void showTemplates();
    // Puts on screen what was drawn since the screen last showed the picture. A change
    // after a pause is shown at once; while changes come faster (a stroke of the mouse),
    // the window shows them together once every ScreenInterval milliseconds: the paint
    // of the window, not its drawing, is what a change costs, and a picture this small
    // looks no different.
    void showPending();
    static constexpr int ScreenInterval = 100;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void followDocument();
    void followView();
    bool drawing() const;
    std::uint8_t toolMode() const;
    int fittingReduction() const;
    void drawAll();
    void followLayer();
    void catchUpTemplates();
    // Draws the picture pixels `pixels` anew; redrawPixels also shows them.
    void drawPixels(QRect pixels);
    void redrawPixels(const QRect& pixels);
    void drawSpriteLayer(const QRect& pixels);
    int mapPixelOf(int picturePixel, int mapPixels) const;
    QRect pictureRectOf(const QRect& mapPixels) const;
    QRect visibleBlocks() const;
    void updateViewRect();
    QRegion outlineRegion(const QRect& rect) const;
    QPoint picturePosition(QPointF windowPosition) const;
    void scrollViewTo(QPoint firstBlock);
    QPoint blockAt(QPoint picturePixel) const;
    void centreViewOn(QPoint picturePixel);
    void dragViewTo(QPoint picturePixel);

    EditorDocument& document_;
    QPointer<frmMapEdit> view_;
    QImage picture_;
    int reduction_ = 1;
    std::uint8_t drawnMode_ = 0;
    // The picture missed changes while the window was hidden.
    bool stale_ = true;
    std::unique_ptr<SpriteIndex> templateIndex_;
    std::unique_ptr<TemplateDamage> templateDamage_;
    QRect viewRect_;
    // Where the pointer holds the rectangle, picture pixels from its top-left corner.
    std::optional<QPoint> grab_;
    std::int64_t drawnPixels_ = 0;
    // Window pixels drawn and not yet shown: their bounding box, as what comes within one
    // interval lies close together.
    QRect pending_;
    QTimer screenPause_;
};

// Ctrl + Shift + O shows the Overview window, or hides it when it is shown: a window
// shortcut of `window`. `frame` gives the window's workspace frame, making the window on
// first use; the first time it is shown it goes to the workspace's top-right corner.
void installOverviewShortcut(QWidget& window, std::function<QMdiSubWindow&()> frame);
