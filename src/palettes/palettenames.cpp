#include "palettes/palettenames.h"

#include "document/functioncatalogue.h"
#include "document/spritekinds.h"

#include <array>

namespace palettenames {

QString icon(int icon) {
    return QStringLiteral("Icon %1").arg(icon);
}

QString shape(int shape) {
    static const std::array<const char*, 8> Names = {"Empty",
                                                     "Solid",
                                                     "Slope up right",
                                                     "Slope up left",
                                                     "Low slope up right",
                                                     "High slope up right",
                                                     "High slope up left",
                                                     "Low slope up left"};
    if (shape < 0 || shape >= static_cast<int>(Names.size()))
        return QStringLiteral("Unknown shape");
    return QString::fromLatin1(Names[shape]);
}

QString function(int index) {
    return QString::fromStdString(qx::functionName(index));
}

QString spriteCell(int cell) {
    return QString::fromStdString(qx::spriteKindName(cell + 1));
}

} // namespace palettenames
