#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <algorithm>
#include <functional>
#include <optional>

class QImage;
class QPainter;

// Small opaque marks drawn over the view's picture as pixels, band by band of device rows:
// the painter's fill of each of thousands of small squares costs more than their pixels.
// In device pixels, so that at a device pixel ratio of 2 they are the painter's pixels
// too. Written straight into the device where they may be (see draw), else into an image
// of their own, transparent elsewhere, and laid over. Only for a painter that puts each
// painter pixel on its device as a whole block of device pixels over what is there, on an
// image (a window's too); for any other the caller draws the marks with the painter.
class MarkPixels {
public:
    // A band of rows of the marks' image: its pixels, the band's first row first, and where
    // they lie on the device.
    struct Band {
        QRgb* pixels;
        qsizetype stride;
        QRect rect;

        // Sets the pixels of device rectangle `device` that lie in the band to `colour`.
        // Inline: the path nodes fill each of some hundred thousand squares in each band.
        void fill(const QRect& device, QRgb colour) const {
            const int top = std::max(device.top(), rect.top());
            const int bottom = std::min(device.bottom(), rect.bottom());
            if (top > bottom)
                return;
            const int left = std::max(device.left(), rect.left());
            const int right = std::min(device.right(), rect.right());
            if (left > right)
                return;
            QRgb* row = pixels + (top - rect.top()) * stride + (left - rect.left());
            for (int y = top; y <= bottom; ++y, row += stride)
                std::fill_n(row, right - left + 1, colour);
        }
    };

    // nullopt for a painter that does not draw painter pixels as whole blocks of device
    // pixels (a device pixel ratio of 1.5), draws see-through or with another composition
    // mode, or draws on a device other than an image.
    static std::optional<MarkPixels> of(QPainter& painter);

    // Painter pixel p covers device pixels scale() * p + offset() and the next scale() - 1
    // each way.
    int scale() const { return scale_; }
    QPoint offset() const { return offset_; }
    QRect toDevice(const QRect& rect) const {
        return QRect(rect.topLeft() * scale_ + offset_, rect.size() * scale_);
    }
    QPointF toDevice(QPointF p) const { return p * scale_ + QPointF(offset_); }

    // Draws the marks inside `bounds` (painter pixels) over the part of the device the
    // painter lets through: fill(band) sets the marks' pixels in a band of device rows and
    // leaves the others as they are (see-through, 0, in an image of the marks' own); it
    // writes no pixel outside band.rect. `count`: how many marks (or places for one) fill
    // goes through; past a few thousand the bands are drawn at once, one a core.
    void draw(QPainter& painter, const QRect& bounds, std::size_t count,
              const std::function<void(const Band&)>& fill) const;

private:
    MarkPixels(int scale, QPoint offset, QImage* device)
        : scale_(scale), offset_(offset), device_(device) {}

    // Every painter pixel that covers part of device rectangle `rect`.
    QRect toPainter(const QRect& rect) const;

    int scale_;
    QPoint offset_;
    QImage* device_;
};
