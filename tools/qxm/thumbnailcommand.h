#pragma once

#include "document/mapdocument.h"
#include "subcommand.h"

#include <QImage>

namespace qxm {

// `qxm thumbnail`: a small picture of a map for file managers. Kept out of qxm_lib
// because it needs Qt.
Subcommand thumbnailSubcommand();

// The whole map in the icon layer (without the foreground outline), reduced by the
// smallest whole factor that makes it fit `size` pixels on its longer side. Each pixel
// is the pixel of the full 16-pixels-a-block picture at the middle of the square it
// stands for, so the picture stays sharp. It lies in the middle of a square of its
// longer side, clear where the map's shape leaves room.
QImage mapThumbnail(const qx::MapDocument& doc, int size);

// The whole factor mapThumbnail reduces a map of `side` pixels by to fit `size`.
int thumbnailFactor(int side, int size);

} // namespace qxm
