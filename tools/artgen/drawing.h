#pragma once

#include "canvas.h"
#include "palette.h"

// The drawings behind the sheets, one function per picture, shared by the sheet builders
// and the contact sheet.
namespace qx::art {

// Icon i of the icon sheet (0..159), and the shape it is drawn for.
Canvas drawIcon(int icon);
int iconShapeOf(int icon);

// The pick-ups and other loose things that lie on the cave backdrop.
enum class Pickup {
    KeyRed,
    KeyGreen,
    KeyBlue,
    KeyBlack,
    GoldCoins,
    GoldBar,
    Fuel,
    Bomb,
    EnergyCell,
    Magnet,
    Sword,
    Swords,
    Wrench,
    PickAxe,
    Gun,
    JetPack,
    Gem,
    Heart,
    ExtraRobot,
    Bone,
    CrystalPurple,
    CrystalCyan,
    CrystalGreen,
};
// Draws the pick-up with its outline onto `canvas` at offset (x, y).
void drawPickup(Canvas& canvas, Pickup which, int x = 0, int y = 0);

// Sprite kind k is drawn by drawSprite(k); kinds outside 1..12 give the unknown marker.
Canvas drawSprite(int kind);
// Cell i of the function sheet (0..29).
Canvas drawPictogram(int cell);
Canvas drawUnknownIcon();
Canvas drawUnknownSprite();
Canvas drawUnknownFunction();
Canvas drawAppIcon(int size);
Canvas drawMapFileIcon(int size);

} // namespace qx::art
