// docs/artwork.png: every picture at three times its size, numbered, in groups.

#include "artwork.h"
#include "bitmapfont.h"
#include "canvas.h"
#include "drawing.h"
#include "shapes.h"

#include <array>
#include <string>

namespace qx::art {

namespace {

constexpr int Scale = 3;
constexpr int Margin = 24;
constexpr int Tile = CellSize * Scale;
constexpr QRgb Paper = rgb(0x1c, 0x1c, 0x24);
constexpr QRgb Heading = rgb(0xe8, 0xe8, 0xf0);
constexpr QRgb Caption = rgb(0xa8, 0xa8, 0xb8);
constexpr QRgb Rule = rgb(0x3a, 0x3a, 0x48);

constexpr std::array<const char*, 12> SpriteNames = {
    "Blob",     "Platform",  "Ground Maker", "Energy Pop", "Explosion",      "Beam On",
    "Beam Off", "Time Bomb", "Eyeball",      "Plasma",     "Speed Deamon L", "Speed Deamon R"};

class Sheet {
public:
    Sheet(int width, int height) : canvas_(width, height, Paper) {}

    void heading(const std::string& text) {
        y_ += 8;
        drawText(canvas_, text, Margin, y_, Heading, 3);
        y_ += FontHeight * 3 + 6;
        canvas_.hline(Margin, canvas_.width() - Margin, y_, Rule);
        y_ += 12;
    }
    // Pictures in rows of `columns`, each with its number and an optional second line.
    void grid(const std::vector<QImage>& pictures, int columns, int pitch, int first,
              const std::vector<std::string>& notes = {}) {
        const int rowHeight =
            Tile + 6 + FontHeight * 2 + (notes.empty() ? 0 : FontHeight * 2 + 4) + 12;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const int x = Margin + static_cast<int>(i % columns) * pitch;
            const int y = y_ + static_cast<int>(i / columns) * rowHeight;
            place(pictures[i], x, y, Scale, false);
            const std::string number = std::to_string(first + static_cast<int>(i));
            drawText(canvas_, number, x, y + Tile + 6, Caption, 2);
            if (i < notes.size())
                drawText(canvas_, notes[i], x, y + Tile + 6 + FontHeight * 2 + 4, Caption, 2);
        }
        y_ += static_cast<int>((pictures.size() + columns - 1) / columns) * rowHeight;
    }
    // Pictures side by side, each captioned, at their own sizes times the scale.
    void row(const std::vector<QImage>& pictures, const std::vector<std::string>& captions,
             bool checker) {
        int x = Margin, tallest = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            place(pictures[i], x, y_, Scale, checker);
            drawText(canvas_, captions[i], x, y_ + pictures[i].height() * Scale + 6, Caption, 2);
            tallest = std::max(tallest, pictures[i].height() * Scale);
            x += std::max(pictures[i].width() * Scale, textWidth(captions[i], 2)) + 24;
        }
        y_ += tallest + 6 + FontHeight * 2 + 12;
    }
    void text(const std::string& line) {
        drawText(canvas_, line, Margin, y_, Caption, 2);
        y_ += FontHeight * 2 + 8;
    }
    int height() const { return y_ + Margin; }
    QImage image(int height) const {
        return canvas_.image()
            .copy(0, 0, canvas_.width(), height)
            .convertToFormat(QImage::Format_RGB32);
    }

private:
    // Nearest-neighbour enlargement; transparent pixels of the program icon show a
    // checkerboard.
    void place(const QImage& picture, int x, int y, int scale, bool checker) {
        for (int py = 0; py < picture.height() * scale; ++py)
            for (int px = 0; px < picture.width() * scale; ++px) {
                const QRgb p = picture.pixel(px / scale, py / scale);
                QRgb under = Paper;
                if (checker)
                    under = ((px / 12 + py / 12) % 2 == 0) ? rgb(0x60, 0x60, 0x6c)
                                                           : rgb(0x80, 0x80, 0x8c);
                const int a = qAlpha(p);
                const auto mixc = [&](int s, int d) { return (s * a + d * (255 - a)) / 255; };
                canvas_.set(x + px, y + py,
                            rgb(mixc(qRed(p), qRed(under)), mixc(qGreen(p), qGreen(under)),
                                mixc(qBlue(p), qBlue(under))));
            }
    }

    Canvas canvas_;
    int y_ = Margin;
};

std::vector<QImage> cells(const QImage& sheet, int count) {
    std::vector<QImage> out;
    const int columns = sheet.width() / CellSize;
    for (int i = 0; i < count; ++i)
        out.push_back(
            sheet.copy((i % columns) * CellSize, (i / columns) * CellSize, CellSize, CellSize));
    return out;
}

} // namespace

QImage contactSheet() {
    constexpr int IconPitch = Tile + 8;
    Sheet sheet(2 * Margin + 20 * IconPitch, 4000);
    sheet.heading("Quarrix map editor artwork");
    sheet.text(
        "Every picture three times its size. Regenerate: cmake --build build --target artwork");

    sheet.heading("Icons  (icons.png)");
    sheet.grid(cells(iconSheet(), IconCount), 20, IconPitch, 0);

    sheet.heading("Sprites  (sprites.png, kind = cell + 1)");
    std::vector<std::string> names(SpriteNames.begin(), SpriteNames.end());
    sheet.grid(cells(spriteSheet(), SpriteCount), 6, 5 * IconPitch / 2, 1, names);

    sheet.heading("Shapes  (shapes.png)");
    sheet.grid(cells(shapeSheet(), 8), 20, IconPitch, 0);

    sheet.heading("Functions  (functions.png, 27 = unknown code)");
    sheet.grid(cells(functionSheet(), 30), 10, IconPitch, 0);

    sheet.heading("Markers");
    sheet.row({unknownIconMarker(), unknownSpriteMarker()}, {"Unknown icon", "Unknown sprite"},
              false);

    sheet.heading("Program icon");
    sheet.row({appIcon(16), appIcon(32), appIcon(48), appIcon(256)}, {"16", "32", "48", "256"},
              true);

    sheet.heading("Map file icon");
    sheet.row({mapFileIcon(16), mapFileIcon(32), mapFileIcon(48), mapFileIcon(256)},
              {"16", "32", "48", "256"}, true);
    return sheet.image(sheet.height());
}

} // namespace qx::art
