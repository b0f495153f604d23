#include "view/tools/pastestamptool.h"

#include "document/regionedits.h"
#include "editor/prompter.h"
#include "render/blockrenderer.h"
#include "render/scaledrender.h"
#include "view/tools/maptoolcontext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <cstdint>
#include <span>
#include <utility>

bool PasteStampTool::takesPress(const Pointer& pointer) const {
    return pointer.button == Qt::LeftButton && regionEditing() && stamp_;
}

// Placed whatever modifiers are held; the rest of the drag does nothing.
bool PasteStampTool::press(const Pointer& pointer) {
    qx::PasteStep paste = qx::pasteRegion(state(), *stamp_, pointer.block);
    pushStep(std::move(paste.command));
    stamp_.reset();
    context().updateOverlays();
    context().showModifierHint(context().pointerModifiers());
    if (paste.templatesLeftOut > 0)
        context().prompter().tell(QString::fromStdString(paste.notice()), MessageIcon::Warning);
    return false;
}

bool PasteStampTool::key(const QKeyEvent& event) {
    if (!regionEditing())
        return false;
    const Qt::KeyboardModifiers modifiers = keyModifiers(event);
    switch (event.key()) {
    case Qt::Key_Escape:
        // The stamp is dropped first; the selection goes with the next Escape.
        if (!stamp_)
            return false;
        stamp_.reset();
        context().updateOverlays();
        context().showModifierHint(modifiers);
        return true;
    case Qt::Key_V:
        if (modifiers != Qt::ControlModifier)
            return false;
        startPaste();
        return true;
    default:
        return false;
    }
}

// The clipboard's region, if it holds one, floats under the pointer until a click.
void PasteStampTool::startPaste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    // The form with the source first: a region copied here keeps its inner references.
    QString format = QString::fromLatin1(qx::BlockRegion::MimeTypeWithSource);
    if (!data->hasFormat(format))
        format = QString::fromLatin1(qx::BlockRegion::MimeType);
    if (!data->hasFormat(format))
        return;
    const QByteArray bytes = data->data(format);
    auto region = qx::BlockRegion::deserialise(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())));
    if (!region) {
        context().prompter().tell(QString::fromStdString(region.error()), MessageIcon::Warning);
        return;
    }
    if (region->empty())
        return;
    stamp_ = std::move(*region);
    drawPicture();
    context().updateOverlays();
    context().showModifierHint(QGuiApplication::keyboardModifiers());
}

void PasteStampTool::drawPicture() const {
    const qx::MapDocument picture = stamp_->asDocument();
    const QRect blocks(0, 0, stamp_->width(), stamp_->height());
    const bool highlight = state().options.highlightForeground;
    const qx::Tool layer = tool();
    pictureZoom_ = context().zoom();
    if (pictureZoom_.isUnit()) {
        picture_ = QImage(blocks.size() * BlockRenderer::BlockSize, QImage::Format_RGB32);
        BlockRenderer::paintBlocks(picture_, QPoint(0, 0), picture, blocks, layer, highlight);
    } else if (pictureZoom_.scale() > 1) {
        picture_ = ScaledRender::renderMap(picture, blocks, layer, highlight, pictureZoom_.scale());
    } else {
        picture_ = ScaledRender::renderReduced(picture, blocks, layer, highlight,
                                               pictureZoom_.reduction());
    }
}

void PasteStampTool::clear() {
    stamp_.reset();
}

// The part that lands in the map, as the paste is clipped.
std::optional<MapPicture::Overlay> PasteStampTool::overlay() const {
    if (!stamp_)
        return std::nullopt;
    if (pictureZoom_ != context().zoom())
        drawPicture();
    const qx::BlockPosition at = context().pointerBlock();
    const qx::BlockRect landed =
        qx::clipToMap(state().doc, {at.x, at.y, at.x + stamp_->width(), at.y + stamp_->height()});
    if (landed.empty())
        return std::nullopt;
    const QRect area = context().blocksToArea(landed);
    const int side = context().zoom().blockPixels();
    return MapPicture::Overlay{
        area,
        picture_.copy(QRect(QPoint(landed.left - at.x, landed.top - at.y) * side, area.size()))};
}

QString PasteStampTool::hint(Qt::KeyboardModifiers) const {
    if (!regionEditing() || !stamp_)
        return {};
    return QStringLiteral("Click to place the copied blocks");
}
