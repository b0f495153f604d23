#include "palettes/frmshapes.h"

#include "document/qxrked.h"
#include "palettes/palettenames.h"
#include "palettes/picturecell.h"
#include "palettes/toolselection.h"
#include "render/artwork.h"

frmShapes::frmShapes(EditorDocument& document, WorkspaceHost& host, QWidget* parent)
    : PaletteWindow(document, host, parent, QStringLiteral("frmShapes"),
                    QStringLiteral("Block Shapes"), QSize(1920, 240)) {
    const PictureClip& shapes = Artwork::instance().shapes;
    for (int i = 0; i < ShapeCount; ++i) {
        auto* cell = new PictureCell(shapes.cell(i), this);
        cell->setObjectName(QStringLiteral("imgShape%1").arg(i));
        cell->setToolTip(palettenames::shape(i));
        cell->move(shapes.cellRect(i).topLeft());
        connect(cell, &PictureCell::clicked, this, [&document, i] {
            toolselection::selectItem(document, qx::Tool::Shapes, static_cast<std::uint8_t>(i));
        });
        imgShape_[i] = cell;
    }
}

PictureCell* frmShapes::imgShape(int index) const {
    return index >= 0 && index < ShapeCount ? imgShape_[index] : nullptr;
}
