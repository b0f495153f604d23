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
    const qx::BlockRegion region = std::move(*stamp_);
    stamp_.reset();
    place(region, pointer.block, context().pointerModifiers());
    return false;
}

void PasteStampTool::place(const qx::BlockRegion& region, qx::BlockPosition at,
                           Qt::KeyboardModifiers modifiers) {
    qx::PasteStep paste = qx::pasteRegion(state(), region, at);
    pushStep(std::move(paste.command));
    context().updateOverlays();
    context().showModifierHint(modifiers);
    if (paste.templatesLeftOut > 0)
        context().prompter().tell(QString::fromStdString(paste.notice()), MessageIcon::Warning);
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
        if (modifiers == Qt::ControlModifier)
            startPaste();
        else if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
            pasteInPlace();
        else
            return false;
        return true;
    default:
        return false;
    }
}

// The clipboard's region, if it holds one, floats under the pointer until a click.
void PasteStampTool::startPaste() {
    std::optional<qx::BlockRegion> region = clipboardRegion();
    if (!region)
        return;
    floatStamp(std::move(*region));
}

// The clipboard's region back on the blocks it was copied from, as one step. Blocks that
// do not know where they came from (copied by an older editor) float as for Ctrl+V.
void PasteStampTool::pasteInPlace() {
    std::optional<qx::BlockRegion> region = clipboardRegion();
    if (!region)
        return;
    if (!region->source()) {
        floatStamp(std::move(*region));
        return;
    }
    stamp_.reset();
    place(*region, region->source()->origin, QGuiApplication::keyboardModifiers());
}

// The region the clipboard holds, in the form with the source where it has it (a region
// copied here keeps its inner references and its place); nullopt when it holds none or an
// empty one, or one that cannot be read, which the user is told about.
std::optional<qx::BlockRegion> PasteStampTool::clipboardRegion() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    QString name = QString::fromLatin1(qx::BlockRegion::MimeTypeWithSource);
    if (!data->hasFormat(name))
        name = QString::fromLatin1(qx::BlockRegion::MimeType);
    if (!data->hasFormat(name))
        return std::nullopt;
    const QByteArray bytes = data->data(name);
    auto region = qx::BlockRegion::deserialise(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())));
    if (!region) {
        context().prompter().tell(QString::fromStdString(region.error()), MessageIcon::Warning);
        return std::nullopt;
    }
    if (region->empty())
        return std::nullopt;
    return std::move(*region);
}

void PasteStampTool::floatStamp(qx::BlockRegion region) {
    stamp_ = std::move(region);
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
    if (!stamp_ || !regionEditing())
        return {};
    return QStringLiteral("Click to place the copied blocks");
}
