#include "palettes/palettewindow.h"

#include "editor/twips.h"
#include "editor/workspacehost.h"
#include "palettes/toolindicator.h"

#include <QCloseEvent>
#include <QLabel>

PaletteWindow::PaletteWindow(EditorDocument& document, WorkspaceHost& host, QWidget* parent,
                             const QString& objectName, const QString& title, QSize clientTwips)
    : QWidget(parent), document_(document), host_(host),
      toolPicture_(host.toolIndicator().imgCurBlock) {
    setObjectName(objectName);
    setWindowTitle(title);
    setFixedSize(fromTwips(clientTwips.width()), fromTwips(clientTwips.height()));
}

PaletteWindow::~PaletteWindow() {
    clearToolPicture();
}

void PaletteWindow::closeEvent(QCloseEvent* event) {
    clearToolPicture();
    event->accept();
}

void PaletteWindow::clearToolPicture() {
    if (!toolPicture_)
        return;
    toolPicture_->clear();
    toolPicture_->setToolTip(QString());
}
