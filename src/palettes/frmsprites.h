#pragma once

#include "palettes/palettewindow.h"

class EditorDocument;
class WorkspaceHost;

// The sprite palette: the sprite sheet, 6 x 2 cells, one per sprite kind.
class frmSprites : public PaletteWindow {
    Q_OBJECT

public:
    frmSprites(EditorDocument& document, WorkspaceHost& host, QWidget* parent = nullptr);

    // The tool tip for a pixel position: the name of the sprite kind under it, or empty
    // off the sheet.
    QString toolTipAt(QPoint pixel) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
