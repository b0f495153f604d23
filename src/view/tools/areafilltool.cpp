#include "view/tools/areafilltool.h"

#include "document/floodfill.h"
#include "editor/editordocument.h"

namespace {

constexpr Qt::KeyboardModifiers ControlAndShift = Qt::ControlModifier | Qt::ShiftModifier;

} // namespace

bool AreaFillTool::takesPress(const Pointer& pointer) const {
    return takesRegionPress(pointer, ControlAndShift);
}

// The seed is the block under the pointer; outside the map nothing is filled.
bool AreaFillTool::press(const Pointer& pointer) {
    pushStep(document().floodFill(pointer.block));
    return false;
}

QString AreaFillTool::hint(Qt::KeyboardModifiers modifiers) const {
    return regionHint(modifiers, ControlAndShift, "Fill the area");
}
