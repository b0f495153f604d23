#pragma once

#include <QImage>
#include <QString>
#include <vector>

// The game's artwork, drawn by program so that it can be drawn again exactly.
namespace qx::art {

constexpr int IconCount = 160;
constexpr int SpriteCount = 12;
constexpr int FunctionPictureCount = 27;
// The function sheet's cell for codes without a palette entry.
constexpr int UnknownFunctionCell = 27;

QImage iconSheet();           // 320 x 128: icon i at column i mod 20, row i div 20
QImage spriteSheet();         // 96 x 32: cell k - 1 is sprite kind k
QImage shapeSheet();          // 128 x 16: cell i is shape i, white solid and black empty
QImage functionSheet();       // 160 x 48: cell i is function index i, cell 27 "unknown"
QImage unknownIconMarker();   // 16 x 16, for icon numbers without a cell
QImage unknownSpriteMarker(); // 16 x 16, for sprite kinds outside 1..12
QImage appIcon(int size);     // 16, 32, 48 or 256 pixels square
QImage mapFileIcon(int size); // the map files' icon, the same sizes
QImage contactSheet();        // every picture above at three times its size

// The shape (0..7) each icon is drawn for: its solid pixels are those of that shape.
int iconShape(int icon);
bool shapeSolidAt(int shape, int x, int y);
// The cave wall that shows through every empty or sloped icon.
QImage backdrop();

struct ArtFile {
    QString name; // file name under resources/art
    QImage image;
};
// Every file of resources/art with its picture.
std::vector<ArtFile> resourceFiles();
constexpr const char* ContactSheetPath = "docs/artwork.png";

} // namespace qx::art
