#include "palettes/frmblocks.h"

#include "base/numbertext.h"
#include "document/qxrked.h"
#include "editor/parameterpicker.h"
#include "editor/workspacehost.h"
#include "palettes/crisppixmap.h"
#include "palettes/palettenames.h"
#include "palettes/sheetcell.h"
#include "palettes/toolindicator.h"
#include "palettes/toolselection.h"
#include "render/artwork.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int Columns = 20;
constexpr int Rows = 8;

std::optional<int> iconAt(QPoint pixel) {
    return sheetCellAt(pixel, Columns, Rows);
}

} // namespace

frmBlocks::frmBlocks(EditorDocument& document, WorkspaceHost& host, QWidget* parent)
    : PaletteWindow(document, host, parent, QStringLiteral("frmBlocks"),
                    QStringLiteral("Available Blocks"), QSize(4800, 1920)) {
    // The number of the icon under the pointer is shown with no button held.
    setMouseTracking(true);
    setEnabled(false);
}

QString frmBlocks::toolTipAt(QPoint pixel) const {
    const auto icon = iconAt(pixel);
    return icon ? palettenames::icon(*icon) : QString();
}

bool frmBlocks::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return PaletteWindow::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto icon = iconAt(help->pos());
    if (!icon) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const QRect cell = Artwork::instance().blocks.cellRect(*icon);
    QToolTip::showText(help->globalPos(), palettenames::icon(*icon), this, cell);
    return true;
}

void frmBlocks::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& sheet = Artwork::instance().blocks.picture();
    drawCrisp(painter, QRect(QPoint(0, 0), sheet.size()), sheet);
}

void frmBlocks::mouseMoveEvent(QMouseEvent* event) {
    if (const auto icon = iconAt(pixelAt(event->position())))
        host().toolIndicator().setPosition(QString::fromStdString(qx::numberText(*icon)));
}

// Alt or Ctrl+Alt and a click fills the open parameters dialog's "Icon Picture" with the
// icon instead of picking it.
void frmBlocks::mouseReleaseEvent(QMouseEvent* event) {
    const auto icon = iconAt(pixelAt(event->position()));
    if (!icon)
        return;
    ParameterPicker* picker = host().parameterPicker();
    if (picker && picker->takesIcon() && isPickModifier(event->modifiers())) {
        picker->pickIcon(*icon);
        return;
    }
    toolselection::selectItem(document(), qx::Tool::Icons, static_cast<std::uint8_t>(*icon));
}
