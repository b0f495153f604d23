#pragma once

#include "document/functioncatalogue.h"
#include "palettes/palettewindow.h"

#include <array>

class EditorDocument;
class WorkspaceHost;
class PictureCell;

// The function palette: the 27 block functions, pictures imgFunction(0) to
// imgFunction(26), ten to a row.
class frmFunctions : public PaletteWindow {
    Q_OBJECT

public:
    frmFunctions(EditorDocument& document, WorkspaceHost& host, QWidget* parent = nullptr);

    PictureCell* imgFunction(int index) const;

private:
    std::array<PictureCell*, qx::FunctionCount> imgFunction_{}; // owned by Qt
};
