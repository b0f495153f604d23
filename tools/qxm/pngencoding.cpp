#include "pngencoding.h"

#include <QBuffer>
#include <QImageWriter>
#include <array>
#include <cstring>

namespace qxm {

namespace {

// Qt takes a PNG compression of 0..100 and maps it onto zlib's levels 0..9; 20 is level 1.
constexpr int FastestPngCompression = 20;
constexpr int MaxPaletteSize = 256;

// Colour to palette index, open addressing; far faster than a general hash for the
// 16 million lookups of a large map.
class PaletteIndex {
public:
    // The index of `colour`, adding it when new; -1 once the palette is full.
    int indexOf(QRgb colour) {
        std::size_t slot = (colour * 2654435761u) >> (32 - SlotBits);
        for (;; slot = (slot + 1) & (Slots - 1)) {
            Slot& s = slots_[slot];
            if (s.index >= 0 && s.colour == colour)
                return s.index;
            if (s.index < 0) {
                if (table_.size() == MaxPaletteSize)
                    return -1;
                s = {colour, static_cast<int>(table_.size())};
                table_.push_back(colour);
                return s.index;
            }
        }
    }
    const QList<QRgb>& table() const { return table_; }

private:
    static constexpr int SlotBits = 10; // 1024 slots for at most 256 colours
    static constexpr std::size_t Slots = std::size_t{1} << SlotBits;
    struct Slot {
        QRgb colour = 0;
        int index = -1;
    };
    std::array<Slot, Slots> slots_{};
    QList<QRgb> table_;
};

// Writes one row of palette indexes; false once the palette is full.
bool paletteRow(const QRgb* in, int width, uchar* line, PaletteIndex& palette) {
    QRgb last = 0;
    int lastIndex = -1; // neighbouring pixels mostly share their colour
    for (int x = 0; x < width; ++x) {
        if (lastIndex < 0 || in[x] != last) {
            last = in[x];
            lastIndex = palette.indexOf(last | 0xFF000000u);
            if (lastIndex < 0)
                return false;
        }
        line[x] = static_cast<uchar>(lastIndex);
    }
    return true;
}

// Copies the bands, each converted to `format`, into `out`, each row by
// `copyRow(band, bandRow, outRow)`; false when a band is missing or a row cannot be copied.
template <typename CopyRow>
bool copyBands(QImage& out, const std::function<QImage(int)>& band, QImage::Format format,
               CopyRow copyRow) {
    for (int top = 0; top < out.height();) {
        const QImage rows = band(top).convertToFormat(format);
        if (rows.isNull() || rows.width() != out.width() || top + rows.height() > out.height())
            return false;
        for (int y = 0; y < rows.height(); ++y, ++top)
            if (!copyRow(rows, y, top))
                return false;
    }
    return true;
}

} // namespace

QImage toPaletteImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_Indexed8);
    PaletteIndex palette;
    for (int y = 0; y < image.height(); ++y)
        if (!paletteRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width(),
                        out.scanLine(y), palette))
            return {};
    out.setColorTable(palette.table());
    return out;
}

qx::Expected<QByteArray> encodePngInBands(QSize size, const std::function<QImage(int top)>& band) {
    const qx::Failure missing{"Cannot draw the picture: out of memory"};
    QImage paletted(size, QImage::Format_Indexed8);
    if (paletted.isNull() && !size.isEmpty())
        return missing;
    PaletteIndex palette;
    bool full = false;
    const bool copied =
        copyBands(paletted, band, QImage::Format_RGB32, [&](const QImage& rows, int y, int top) {
            full = !paletteRow(reinterpret_cast<const QRgb*>(rows.constScanLine(y)), size.width(),
                               paletted.scanLine(top), palette);
            return !full;
        });
    if (copied) {
        paletted.setColorTable(palette.table());
        return encodePngAsIs(paletted);
    }
    if (!full)
        return missing;
    // More than 256 colours: 24-bit pixels, as encodePng writes them.
    paletted = QImage();
    QImage rgb(size, QImage::Format_RGB888);
    if (rgb.isNull())
        return missing;
    const auto rowBytes = static_cast<std::size_t>(size.width()) * 3;
    if (!copyBands(rgb, band, QImage::Format_RGB888, [&](const QImage& rows, int y, int top) {
            std::memcpy(rgb.scanLine(top), rows.constScanLine(y), rowBytes);
            return true;
        }))
        return missing;
    return encodePngAsIs(rgb);
}

QImage enlarged(const QImage& image, int factor) {
    if (factor == 1)
        return image;
    const int bytesPerPixel = image.depth() / 8;
    QImage out(image.size() * factor, image.format());
    out.setColorTable(image.colorTable());
    const auto rowBytes = static_cast<std::size_t>(out.width()) * bytesPerPixel;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* in = image.constScanLine(y);
        uchar* first = out.scanLine(y * factor);
        uchar* to = first;
        for (int x = 0; x < image.width(); ++x, in += bytesPerPixel)
            for (int i = 0; i < factor; ++i, to += bytesPerPixel)
                std::memcpy(to, in, static_cast<std::size_t>(bytesPerPixel));
        for (int i = 1; i < factor; ++i)
            std::memcpy(out.scanLine(y * factor + i), first, rowBytes);
    }
    return out;
}

qx::Expected<QByteArray> encodePng(const QImage& image, int scale) {
    QImage paletted = toPaletteImage(image);
    return encodePngAsIs(enlarged(
        paletted.isNull() ? image.convertToFormat(QImage::Format_RGB888) : paletted, scale));
}

qx::Expected<QByteArray> encodePngAsIs(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(FastestPngCompression);
    if (!writer.write(picture))
        return qx::Failure{"Cannot encode the picture: " + writer.errorString().toStdString()};
    return png;
}

} // namespace qxm
