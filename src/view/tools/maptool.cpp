/*
 * Gives map tools their default answers, which decline or do nothing, and the helpers they share
 * for region edits, steps, hints and outlines. A tool overrides the handlers it needs and reads
 * the editor through the references bound at construction. Those references are never bound again,
 * so the context and its document must outlive the tool.
 */
#include "view/tools/maptool.h"

#include "editor/editordocument.h"
#include "view/tools/maptoolcontext.h"

#include <QKeyEvent>
#include <utility>

// The document, and the state it holds, stay the same for the tool's whole life.
MapTool::MapTool(MapToolContext& context)
    : context_(context), document_(context.document()), state_(document_.state()) {}

bool MapTool::move(const Pointer&) {
    return false;
}

void MapTool::release(const Pointer&) {}

void MapTool::cancel() {}

void MapTool::scrolled() {}

bool MapTool::key(const QKeyEvent&) {
    return false;
}

void MapTool::clear() {}

std::optional<MapPicture::Overlay> MapTool::overlay() const {
    return std::nullopt;
}

QString MapTool::hint(Qt::KeyboardModifiers) const {
    return {};
}

qx::Tool MapTool::tool() const {
    return qx::toolOf(state());
}

bool MapTool::regionEditing() const {
    return state().doc.hasMap() && tool() != qx::Tool::Sprites && !state().placingPath();
}

qx::BlockPosition MapTool::inMap(qx::BlockPosition p) const {
    return qx::clampToMap(state().doc, p);
}

// The first endStep closes a stroke still open, the second keeps later edits out of this step. A
// null command returns before either, so an open stroke then stays open.
void MapTool::pushStep(std::unique_ptr<qx::EditCommand> command) const {
    if (!command)
        return;
    EditorDocument& doc = document();
    doc.endStep();
    doc.push(std::move(command));
    doc.endStep();
}

namespace {

// Alt is masked out, so Ctrl+Shift+Alt compares equal to Ctrl+Shift in the region presses and
// hints.
Qt::KeyboardModifiers regionModifiers(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

bool MapTool::takesRegionPress(const Pointer& pointer, Qt::KeyboardModifiers modifiers) const {
    return pointer.button == Qt::LeftButton && regionEditing() &&
           regionModifiers(pointer.modifiers) == modifiers;
}

// Asked at every move of the pointer: the modifiers are looked at first.
QString MapTool::regionHint(Qt::KeyboardModifiers held, Qt::KeyboardModifiers modifiers,
                            const char* text) const {
    // An empty string means no hint here, which lets MapTools::hint ask the next tool.
    if (regionModifiers(held) != modifiers || !regionEditing())
        return {};
    return QString::fromLatin1(text);
}

std::optional<MapPicture::Overlay>
MapTool::outline(const std::optional<qx::BlockRect>& blocks) const {
    if (!blocks)
        return std::nullopt;
    return MapPicture::Overlay{context_.blocksToArea(*blocks), QImage()};
}

Qt::KeyboardModifiers MapTool::keyModifiers(const QKeyEvent& event) {
    // Other flags, such as the one Qt sets for keypad keys, are dropped so that callers can
    // compare the result exactly.
    return event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
}
