#include "palettes/frmsprites.h"

#include "document/qxrked.h"
#include "palettes/crisppixmap.h"
#include "palettes/palettenames.h"
#include "palettes/sheetcell.h"
#include "palettes/toolselection.h"
#include "render/artwork.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int Columns = 6;
constexpr int Rows = 2;

std::optional<int> cellAt(QPoint pixel) {
    return sheetCellAt(pixel, Columns, Rows);
}

} // namespace

frmSprites::frmSprites(EditorDocument& document, WorkspaceHost& host, QWidget* parent)
    : PaletteWindow(document, host, parent, QStringLiteral("frmSprites"), QStringLiteral("Sprites"),
                    QSize(1560, 480)) {}

QString frmSprites::toolTipAt(QPoint pixel) const {
    const auto cell = cellAt(pixel);
    return cell ? palettenames::spriteCell(*cell) : QString();
}

bool frmSprites::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return PaletteWindow::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto cell = cellAt(help->pos());
    if (!cell) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), palettenames::spriteCell(*cell), this,
                       Artwork::instance().sprites.cellRect(*cell));
    return true;
}

void frmSprites::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& sheet = Artwork::instance().sprites.picture();
    drawCrisp(painter, QRect(QPoint(0, 0), sheet.size()), sheet);
}

void frmSprites::mouseReleaseEvent(QMouseEvent* event) {
    if (const auto cell = cellAt(pixelAt(event->position())))
        toolselection::selectItem(document(), qx::Tool::Sprites, static_cast<std::uint8_t>(*cell));
}
