#pragma once

#include <QFrame>
#include <QImage>

// The map view's picture box: a sunken two-pixel border around a drawing area whose
// pixels live in an image of exactly the drawing area's size. Drawing goes into the
// image; painting the widget only copies the image to the screen, one image pixel to
// one logical pixel without smoothing. Pointer events are passed on in drawing-area
// coordinates.
class MapPicture : public QFrame {
    Q_OBJECT

public:
    explicit MapPicture(QWidget* parent = nullptr);

    static constexpr int BorderWidth = 2;

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    // Gives the image the drawing area's current size. Returns true when the size
    // changed; the new image is black.
    bool syncImageSize();

    // Moves the image's pixels by (dx, dy), as the screen's pixels are moved when a
    // window scrolls; the uncovered part keeps its old pixels until it is drawn.
    void scrollImage(int dx, int dy);
    // Shows the moved pixels on screen and repaints the uncovered part from the image.
    void scrollArea(int dx, int dy);
    // Shows a rectangle of the image on screen; image coordinates.
    void showImageRect(const QRect& rect);
    void showImage();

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

private:
    QPointF areaPosition(const QMouseEvent* event) const;

    QImage image_;
    QSize areaSize_{-1, -1};
};
