#pragma once

#include <QString>

// What the palettes and the tool bar call their items when the pointer rests on them.
namespace palettenames {

QString icon(int icon);       // "Icon 45"
QString shape(int shape);     // "Empty", "Solid", "Slope up right", ...
QString function(int index);  // the catalogue's name, "Unknown function" off it
QString spriteCell(int cell); // the name of sprite kind cell + 1

} // namespace palettenames
