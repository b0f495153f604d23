#include "view/tools/pickuptool.h"

#include "editor/editordocument.h"
#include "view/tools/maptoolcontext.h"

bool PickUpTool::takesPress(const Pointer& pointer) const {
    return pointer.button == Qt::RightButton &&
           (tool() == qx::Tool::Icons || tool() == qx::Tool::Shapes ||
            tool() == qx::Tool::Functions);
}

bool PickUpTool::press(const Pointer& pointer) {
    // A press on the border just outside the drawing area picks from the block beside it.
    document().pickUp(inMap(pointer.block));
    if (tool() == qx::Tool::Functions)
        context().optionsPickedUp();
    return true;
}

// These moves do not bring the tool bar up to date: it shows the icon picked on the press
// until its next update. Beyond the map nothing is picked.
bool PickUpTool::move(const Pointer& pointer) {
    const qx::BlockPosition b = pointer.block;
    if (tool() == qx::Tool::Icons && state().doc.contains(b.x, b.y))
        document().setCurrentItem(state().doc.IconMap(b.x, b.y));
    return false;
}
