/*
 * Turns modified left clicks into parameters for the dialog that the context supplies. picker()
 * decides whether a click counts at all, and press() then either remembers the block as the origin
 * or hands it to the picker together with that origin.
 */
#include "view/tools/parameterpicktool.h"

#include "editor/parameterpicker.h"
#include "view/tools/maptoolcontext.h"

ParameterPicker* ParameterPickTool::picker() const {
    ParameterPicker* picker = context().parameterPicker();
    return picker && picker->blockFields() != ParameterPicker::BlockFields::None ? picker : nullptr;
}

std::optional<qx::BlockPosition> ParameterPickTool::origin() const {
    // An origin counts only while the picker it was named for is still the current one.
    return originPicker_ == context().parameterPicker() ? origin_ : std::nullopt;
}

bool ParameterPickTool::takesPress(const Pointer& pointer) const {
    return pointer.button == Qt::LeftButton && isPickModifier(pointer.modifiers) && picker();
}

bool ParameterPickTool::press(const Pointer& pointer) {
    ParameterPicker* picker = this->picker();
    const qx::BlockPosition p = inMap(pointer.block);
    if (picker->blockFields() == ParameterPicker::BlockFields::Offset && !origin()) {
        origin_ = p;
        originPicker_ = picker;
        picker->showPicked();
    } else {
        // Without an origin, the clicked block is passed as its own.
        picker->pickBlock(p, origin().value_or(p));
    }
    // Naming the origin changes what hint() returns, so the hint is shown again at once.
    context().showModifierHint(pointer.modifiers);
    return false;
}

void ParameterPickTool::clear() {
    origin_.reset();
    originPicker_ = nullptr;
}

QString ParameterPickTool::hint(Qt::KeyboardModifiers modifiers) const {
    const ParameterPicker* picker = this->picker();
    if (!picker || !isPickModifier(modifiers))
        return {};
    if (picker->blockFields() == ParameterPicker::BlockFields::Position)
        return QStringLiteral("Click: this block into the parameters");
    if (!origin())
        return QStringLiteral("Click: the block the function is for");
    return QStringLiteral("Click: the offset to this block into the parameters");
}
