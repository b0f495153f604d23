#include "view/tools/selectiontool.h"

#include "document/json/documentjson.h"
#include "document/regionedits.h"
#include "view/tools/maptoolcontext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <cstdint>
#include <vector>

namespace {

bool contains(const qx::BlockRect& rect, qx::BlockPosition p) {
    return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
}

} // namespace

bool SelectionTool::takesPress(const Pointer& pointer) const {
    return takesRegionPress(pointer, Qt::ControlModifier);
}

bool SelectionTool::press(const Pointer& pointer) {
    anchor_ = inMap(pointer.block);
    moved_ = false;
    return true;
}

// The selection follows the drag once it has left the block it began on.
bool SelectionTool::move(const Pointer& pointer) {
    const qx::BlockPosition p = inMap(pointer.block);
    moved_ = moved_ || p != anchor_;
    if (moved_)
        selection_ = qx::rectBetween(anchor_, p);
    context().updateOverlays();
    return true;
}

// A Ctrl + click without a drag: outside the selection it clears it, with none it selects
// the one block.
void SelectionTool::release(const Pointer& pointer) {
    move(pointer);
    if (moved_)
        return;
    if (!selection_)
        selection_ = qx::rectBetween(anchor_, anchor_);
    else if (!contains(*selection_, anchor_))
        selection_.reset();
    context().updateOverlays();
}

// The selection dragged so far stays.
void SelectionTool::cancel() {
    context().updateOverlays();
}

bool SelectionTool::key(const QKeyEvent& event) {
    if (!regionEditing() || !selection_)
        return false;
    const Qt::KeyboardModifiers modifiers = keyModifiers(event);
    const bool control = modifiers == Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Escape:
        selection_.reset();
        context().updateOverlays();
        context().showModifierHint(modifiers);
        return true;
    case Qt::Key_C:
        if (!control)
            return false;
        copySelection();
        return true;
    case Qt::Key_X:
        if (!control)
            return false;
        copySelection();
        clearSelectedBlocks();
        return true;
    case Qt::Key_Delete:
        if (modifiers != Qt::NoModifier)
            return false;
        clearSelectedBlocks();
        return true;
    default:
        return false;
    }
}

void SelectionTool::copySelection() const {
    const qx::BlockRegion region = qx::BlockRegion::copy(state().doc, *selection_);
    if (region.empty())
        return;
    const auto asBytes = [](const std::vector<std::uint8_t>& bytes) {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    };
    auto* data = new QMimeData;
    // The form with the source lets a paste move the references inside the region; the
    // form without it stays for editors that read only that one.
    data->setData(QString::fromLatin1(qx::BlockRegion::MimeTypeWithSource),
                  asBytes(region.serialiseWithSource()));
    data->setData(QString::fromLatin1(qx::BlockRegion::MimeType), asBytes(region.serialise()));
    // The text form, for programs that know nothing of blocks, is the region as a map of
    // its own size in the JSON form that qxm dumps and builds.
    data->setText(QString::fromStdString(qxm::documentToJson(region.asDocument())));
    QGuiApplication::clipboard()->setMimeData(data);
}

void SelectionTool::clearSelectedBlocks() const {
    pushStep(qx::clearRegion(state(), *selection_));
}

void SelectionTool::clear() {
    selection_.reset();
}

std::optional<MapPicture::Overlay> SelectionTool::overlay() const {
    return outline(selection_);
}

QString SelectionTool::hint(Qt::KeyboardModifiers modifiers) const {
    return regionHint(modifiers, Qt::ControlModifier, QStringLiteral("Select blocks"));
}
