#include "view/tools/maptool.h"

#include "editor/editordocument.h"
#include "view/tools/maptoolcontext.h"

#include <QKeyEvent>
#include <utility>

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

EditorDocument& MapTool::document() const {
    return context_.document();
}

const qx::Qxrked& MapTool::state() const {
    return context_.document().state();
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

void MapTool::pushStep(std::unique_ptr<qx::EditCommand> command) const {
    if (!command)
        return;
    EditorDocument& doc = document();
    doc.endStep();
    doc.push(std::move(command));
    doc.endStep();
}

namespace {

Qt::KeyboardModifiers regionModifiers(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

bool MapTool::takesRegionPress(const Pointer& pointer, Qt::KeyboardModifiers modifiers) const {
    return pointer.button == Qt::LeftButton && regionEditing() &&
           regionModifiers(pointer.modifiers) == modifiers;
}

QString MapTool::regionHint(Qt::KeyboardModifiers held, Qt::KeyboardModifiers modifiers,
                            const QString& text) const {
    return regionEditing() && regionModifiers(held) == modifiers ? text : QString();
}

std::optional<MapPicture::Overlay>
MapTool::outline(const std::optional<qx::BlockRect>& blocks) const {
    if (!blocks)
        return std::nullopt;
    return MapPicture::Overlay{context_.blocksToArea(*blocks), QImage()};
}

Qt::KeyboardModifiers MapTool::keyModifiers(const QKeyEvent& event) {
    return event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
}
