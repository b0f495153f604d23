#include "palettes/frmfunctions.h"

#include "palettes/palettenames.h"
#include "palettes/picturecell.h"
#include "palettes/toolselection.h"
#include "render/artwork.h"

frmFunctions::frmFunctions(EditorDocument& document, WorkspaceHost& host, QWidget* parent)
    : PaletteWindow(document, host, parent, QStringLiteral("frmFunctions"),
                    QStringLiteral("Functions"), QSize(2400, 720)) {
    const PictureClip& pictures = Artwork::instance().functions;
    for (int i = 0; i < qx::FunctionCount; ++i) {
        auto* cell = new PictureCell(pictures.cell(i), this);
        cell->setObjectName(QStringLiteral("imgFunction%1").arg(i));
        cell->setToolTip(palettenames::function(i));
        cell->move(pictures.cellRect(i).topLeft());
        connect(cell, &PictureCell::clicked, this,
                [&document, &host, i] { toolselection::selectFunction(document, host, i); });
        imgFunction_[i] = cell;
    }
}

PictureCell* frmFunctions::imgFunction(int index) const {
    return index >= 0 && index < qx::FunctionCount ? imgFunction_[index] : nullptr;
}
