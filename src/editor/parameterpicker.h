#pragma once

#include "document/blockgeometry.h"

#include <Qt>

// Alt and a click picks; Ctrl+Alt too, for where the window manager takes Alt and a drag
// for moving windows. Shift must not be held.
inline bool isPickModifier(Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    return held == Qt::AltModifier || held == (Qt::ControlModifier | Qt::AltModifier);
}

// What the open parameters dialog takes from a click elsewhere: a block of the map for
// the fields that are a block position or an offset, an icon of the block palette for an
// "Icon Picture" field. The fields show the values at once; nothing is kept until OK.
class ParameterPicker {
public:
    enum class BlockFields {
        None,
        Position, // Destination or Source X and Y: the block clicked
        Offset,   // X and Y Offset: the block clicked less the block the function is for
    };
    virtual BlockFields blockFields() const = 0;
    // Fills the position fields with p, or the offset fields with p less `origin`.
    virtual void pickBlock(qx::BlockPosition p, qx::BlockPosition origin) = 0;
    virtual bool takesIcon() const = 0;
    virtual void pickIcon(int icon) = 0;
    // Brings the dialog back over the window that was clicked to pick.
    virtual void showPicked() = 0;

protected:
    ParameterPicker() = default;
    ParameterPicker(const ParameterPicker&) = default;
    ParameterPicker& operator=(const ParameterPicker&) = default;
    // Never destroyed through this interface: the dialog is a window of the workspace.
    ~ParameterPicker() = default;
};
