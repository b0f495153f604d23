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

QByteArray asBytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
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
    if (!regionEditing())
        return false;
    const Qt::KeyboardModifiers modifiers = keyModifiers(event);
    const bool control = modifiers == Qt::ControlModifier;
    if (event.key() == Qt::Key_A && control) {
        selectWholeMap();
        return true;
    }
    if (!selection_)
        return false;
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

void SelectionTool::selectWholeMap() {
    const qx::MapDocument& doc = state().doc;
    selection_ = qx::BlockRect{0, 0, doc.MapWidth, doc.MapHeight};
    context().updateOverlays();
}

void SelectionTool::copySelection() const {
    const qx::BlockRegion region = qx::BlockRegion::copy(state().doc, *selection_);
    if (region.empty())
        return;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(qx::BlockRegion::MimeType), asBytes(region.serialise()));
    // The form with the source, for a paste in place and for the references among the
    // blocks; older editors read the form above.
    data->setData(QString::fromLatin1(qx::BlockRegion::MimeTypeWithSource),
                  asBytes(region.serialiseWithSource()));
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
    return regionHint(modifiers, Qt::ControlModifier, "Select blocks");
}
