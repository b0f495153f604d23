#include "palettes/palettewindow.h"

#include "app/frmmain.h"
#include "app/twips.h"

#include <QCloseEvent>
#include <QLabel>

PaletteWindow::PaletteWindow(frmMain& main, QWidget* parent, const QString& objectName,
                             const QString& title, QSize clientTwips)
    : QWidget(parent), main_(main), toolPicture_(main.imgCurBlock) {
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
