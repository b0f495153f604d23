#pragma once

#include <QImage>

namespace qx::art {

// A picture drawn pixel by pixel with integer coordinates only, so that every run of
// the generator produces the same pixels on every machine. Writes outside the picture
// are dropped, which lets drawings run over the edge of a cell.
class Canvas {
public:
    Canvas(int width, int height, QRgb fill);
    explicit Canvas(QImage image);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
    // The pixel at (x, y); outside the picture, the pixel of the nearest edge.
    QRgb at(int x, int y) const;
    // The pixel at (x, y) with coordinates wrapped around, for textures that tile.
    QRgb wrapped(int x, int y) const;

    void set(int x, int y, QRgb colour);
    void fill(QRgb colour);
    void fillRect(int x, int y, int w, int h, QRgb colour);
    void frame(int x, int y, int w, int h, QRgb colour);
    void hline(int x0, int x1, int y, QRgb colour);
    void vline(int x, int y0, int y1, QRgb colour);
    void line(int x0, int y0, int x1, int y1, QRgb colour);
    // Filled ellipse inside the box (x, y, w, h), by an integer inside test on pixel
    // centres.
    void fillEllipse(int x, int y, int w, int h, QRgb colour);
    void blit(const Canvas& source, int x, int y);
    void replace(QRgb from, QRgb to);

    const QImage& image() const { return image_; }

private:
    QImage image_;
};

} // namespace qx::art
