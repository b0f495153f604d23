/*
 * Keeps a rectangle between the pressed block and the pointer during a drag and turns it into one
 * fill step on release. press() must come first, because it sets the anchor that move() and
 * release() measure from.
 */
#include "view/tools/rectanglefilltool.h"

#include "document/rectanglefill.h"
#include "editor/editordocument.h"
#include "view/tools/maptoolcontext.h"

bool RectangleFillTool::takesPress(const Pointer& pointer) const {
    return takesRegionPress(pointer, Qt::ShiftModifier);
}

bool RectangleFillTool::press(const Pointer& pointer) {
    anchor_ = inMap(pointer.block);
    rectangle_ = qx::rectBetween(anchor_, anchor_);
    context().updateOverlays();
    return true;
}

bool RectangleFillTool::move(const Pointer& pointer) {
    rectangle_ = qx::rectBetween(anchor_, inMap(pointer.block));
    context().updateOverlays();
    return true;
}

void RectangleFillTool::release(const Pointer& pointer) {
    // The release position counts too, and this call also ensures that rectangle_ holds a value
    // for the dereference below.
    move(pointer);
    const qx::BlockRect rect = *rectangle_;
    rectangle_.reset();
    context().updateOverlays();
    pushStep(document().rectangleFill(rect));
}

// A drag that ends before its release fills nothing.
void RectangleFillTool::cancel() {
    rectangle_.reset();
    context().updateOverlays();
}

// Unlike cancel(), this asks for no overlay update.
void RectangleFillTool::clear() {
    rectangle_.reset();
}

std::optional<MapPicture::Overlay> RectangleFillTool::overlay() const {
    return outline(rectangle_);
}

QString RectangleFillTool::hint(Qt::KeyboardModifiers modifiers) const {
    return regionHint(modifiers, Qt::ShiftModifier, "Fill a rectangle");
}
