#include "palettes/palettenames.h"

#include "document/functioncatalogue.h"
#include "document/shapenames.h"
#include "document/spritekinds.h"

namespace palettenames {

QString icon(int icon) {
    return QStringLiteral("Icon %1").arg(icon);
}

QString shape(int shape) {
    return QString::fromStdString(qx::shapeName(shape));
}

QString function(int index) {
    return QString::fromStdString(qx::functionName(index));
}

QString spriteCell(int cell) {
    return QString::fromStdString(qx::spriteKindName(cell + 1));
}

} // namespace palettenames
