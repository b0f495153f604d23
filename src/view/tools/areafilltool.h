#pragma once

#include "view/tools/maptool.h"

// Ctrl, Shift and a left click: the current item fills the area of like blocks around the
// clicked block, as one step (floodFill). The rest of the drag does nothing.
class AreaFillTool : public MapTool {
public:
    explicit AreaFillTool(MapToolContext& context) : MapTool(context) {}

    bool takesPress(const Pointer& pointer) const override;
    bool press(const Pointer& pointer) override;
    QString hint(Qt::KeyboardModifiers modifiers) const override;
};
