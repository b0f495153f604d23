#pragma once

#include "palettes/palettewindow.h"

class EditorDocument;
class WorkspaceHost;

// The block palette: the icon sheet, 20 x 8 icons, one picked at a time. Disabled until
// the map view exists.
class frmBlocks : public PaletteWindow {
    Q_OBJECT

public:
    frmBlocks(EditorDocument& document, WorkspaceHost& host, QWidget* parent = nullptr);

    // The tool tip for a pixel position: the number of the icon under it, or empty off
    // the sheet.
    QString toolTipAt(QPoint pixel) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
