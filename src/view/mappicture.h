#pragma once

#include "view/referencegeometry.h"

#include <QBasicTimer>
#include <QFrame>
#include <QImage>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// The map view's picture box: a sunken two-pixel border around a drawing area whose
// pixels live in an image of exactly the drawing area's size. Drawing goes into the
// image; painting the widget only copies the image to the screen, one image pixel to
// one logical pixel without smoothing. Pointer events are passed on in drawing-area
// coordinates.
//
// The image is kept as a ring: a scroll moves its ring offset instead of its pixels, and the
// whole drawing area is then copied to the screen from it. On X11 that costs less than
// having Qt move the window's pixels (a scroll of the backing store waits for the server
// first and flushes the whole area all the same), and no pixel of the image moves.
// Drawing-area pixel (x, y) lies at image pixel ((x + ringOffset.x) mod width, (y + ringOffset.y)
// mod height); drawInView hands out the image's pieces in drawing-area coordinates.
class MapPicture : public QFrame {
    Q_OBJECT

public:
    explicit MapPicture(QWidget* parent = nullptr);

    static constexpr int BorderWidth = 2;

    // The image as stored, offset as a ring by ringOffset(); viewImage() is the area's picture.
    QImage& image() {
        fillBlank();
        return image_;
    }
    const QImage& image() const {
        fillBlank();
        return image_;
    }
    QPoint ringOffset() const { return ringOffset_; }
    QImage viewImage() const;
    // Where drawing-area pixel `areaPixel` lies in the image.
    QPoint imagePosition(QPoint areaPixel) const;
    // Puts drawing-area pixel (0, 0) at image pixel (0, 0) without moving any pixel: for
    // a drawing that covers the whole area anew. An image whose size has just changed is
    // then not made black first.
    void resetRingOffset() {
        ringOffset_ = QPoint(0, 0);
        blank_ = false;
    }

    // Calls draw(piece, offset) for each piece of the image that holds drawing-area pixels
    // of `areaRect`: `piece` is that part of the image as an image of its own (sharing
    // its pixels) and `offset` the drawing-area position of its top-left pixel, so that
    // what is drawn at area position p goes to p - offset of the piece. Drawing clipped
    // to each piece draws every area pixel once.
    template <typename Draw> void drawInView(const QRect& areaRect, Draw&& draw) {
        fillBlank();
        for (const Piece& piece : pieces()) {
            if (!piece.area.intersects(areaRect))
                continue;
            QImage part = pieceImage(piece);
            draw(part, piece.area.topLeft());
        }
    }

    // Gives the image the drawing area's current size. Returns true when the size
    // changed; the new image is black (made so when it is first used, unless a drawing of
    // the whole area comes first: see resetRingOffset()).
    bool syncImageSize();

    // Moves the picture by (dx, dy), as the screen's pixels are moved when a window
    // scrolls, by moving the ring offset; the uncovered part keeps its old pixels until it is
    // drawn. A move of the whole width or height or more changes nothing.
    void scrollImage(int dx, int dy);
    // Shows a rectangle of the image on screen; image coordinates.
    void showImageRect(const QRect& rect);
    void showImage();

    // What is drawn over the image on screen and never into it: the outline of a
    // selection or of a rectangle being filled, and a floating stamp of copied blocks.
    // Drawing-area coordinates.
    struct Overlay {
        QRect area;
        QImage stamp; // null for an outline alone
        friend bool operator==(const Overlay&, const Overlay&) = default;
    };
    void setOverlays(std::vector<Overlay> overlays);
    const std::vector<Overlay>& overlays() const { return overlays_; }
    // Lines between the blocks, over the image and never in it: each block `blockPixels`
    // wide, the drawing area's top-left block being map block `firstBlock`. Every
    // StrongEvery-th map column and row has a stronger line on its left or top edge.
    struct Grid {
        int blockPixels = 16;
        QPoint firstBlock;
        friend bool operator==(const Grid&, const Grid&) = default;
    };
    static constexpr int StrongEvery = 20; // 320 map pixels, to count long distances
    void setGrid(std::optional<Grid> grid);
    const std::optional<Grid>& grid() const { return grid_; }
    // What function blocks act on, drawn over the outlines (view/referenceoverlay.h).
    void setReferences(ReferenceShapes references);
    const ReferenceShapes& references() const { return references_; }

    // A block shown to the user for a moment: its outline blinks over the picture, and
    // moves with the picture when it scrolls. Drawing-area coordinates.
    void flash(const QRect& area);
    // The area flashing, in either phase of the blink; nullopt once the blinks are over.
    std::optional<QRect> flashArea() const;
    // Drawn over the image and the grid, under the outlines, at every paint: the painter's
    // origin is the drawing area's top left pixel, `shown` the part being painted (area
    // coordinates). The view's marks of the map's logic (flag marks, path nodes).
    using OverlayPainter = std::function<void(QPainter& painter, const QRect& shown)>;
    void setOverlayPainter(OverlayPainter paint) { overlayPainter_ = std::move(paint); }

    // The keyboard modifiers held at the last pointer event.
    Qt::KeyboardModifiers pointerModifiers() const { return pointerModifiers_; }

signals:
    void resized();
    // Positions are drawing-area pixels, fractional; buttons as held after the event.
    void pointerPressed(QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons);
    void pointerMoved(QPointF position, Qt::MouseButtons buttons);
    void pointerReleased(Qt::MouseButton button, Qt::MouseButtons buttons);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // A rectangle of the drawing area and where its top-left pixel lies in the image.
    struct Piece {
        QRect area;
        QPoint image;
    };
    struct Pieces {
        std::array<Piece, 4> pieces;
        int count = 0;
        const Piece* begin() const { return pieces.data(); }
        const Piece* end() const { return pieces.data() + count; }
    };
    Pieces pieces() const;
    QImage pieceImage(const Piece& piece);
    QPointF areaPosition(const QMouseEvent* event) const;
    // Where image pixel `imagePixel` lies in the drawing area.
    QPoint areaPosition(QPoint imagePixel) const;
    void drawOverlays(QPainter& painter) const;
    void drawGrid(QPainter& painter, const QRect& shown) const;
    QImage linePixels(const QRect& rect, bool strong) const;
    static void drawGridRow(const Grid& grid, QRgb* out, const QRgb* in, QPoint area, int count);
    void updateOverlayAreas();
    void drawFlash(QPainter& painter) const;
    void showFlashArea();

    // Makes a new image black if nothing has been drawn into it yet.
    void fillBlank() const;

    // Filled only when first used: a change of zoom or of the window's size draws the
    // whole area right after, and filling it first would write every pixel twice.
    mutable QImage image_;
    mutable bool blank_ = false;
    QPoint ringOffset_{0, 0};
    QSize areaSize_{-1, -1};
    std::vector<Overlay> overlays_;
    std::optional<Grid> grid_;
    OverlayPainter overlayPainter_;
    ReferenceShapes references_;
    QRect referenceBounds_;         // the pixels references_ covers
    mutable QImage referenceImage_; // those pixels, made at the next paint after a change
    Qt::KeyboardModifiers pointerModifiers_;
    QRect flash_;
    int flashPhases_ = 0; // still to go: shown in the even ones, hidden in the odd ones
    QBasicTimer flashTimer_;
};
