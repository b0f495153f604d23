#pragma once

#include "view/tools/maptool.h"

#include <optional>

class ParameterPicker;

// Alt, or Ctrl+Alt where the window manager keeps Alt and a drag for moving windows, and a
// left click while the parameters dialog is open for a function that takes a block: the
// block clicked fills the dialog's position fields, nothing is painted. For an offset the
// first such click names the block the function is for, and each later one fills the
// offset from it.
class ParameterPickTool : public MapTool {
public:
    explicit ParameterPickTool(MapToolContext& context) : MapTool(context) {}

    bool takesPress(const Pointer& pointer) const override;
    bool press(const Pointer& pointer) override;
    void clear() override;
    QString hint(Qt::KeyboardModifiers modifiers) const override;

private:
    ParameterPicker* picker() const;
    // The block an offset is counted from, for the dialog it was named in.
    std::optional<qx::BlockPosition> origin() const;

    std::optional<qx::BlockPosition> origin_;
    const ParameterPicker* originPicker_ = nullptr;
};
