#pragma once

#include "palettes/palettewindow.h"

#include <array>

class EditorDocument;
class WorkspaceHost;
class PictureCell;

// The shape palette: the eight block shapes, pictures imgShape(0) to imgShape(7).
class frmShapes : public PaletteWindow {
    Q_OBJECT

public:
    static constexpr int ShapeCount = 8;

    frmShapes(EditorDocument& document, WorkspaceHost& host, QWidget* parent = nullptr);

    PictureCell* imgShape(int index) const;

private:
    std::array<PictureCell*, ShapeCount> imgShape_{}; // owned by Qt
};
