#pragma once

#include "view/tools/maptool.h"

// The right button with the icon, shape and function tools: the press takes the tool's
// item from the block under the pointer, the function pick-up with its event options;
// with the icon tool every move with the button held takes the icon under the pointer.
class PickUpTool : public MapTool {
public:
    explicit PickUpTool(MapToolContext& context) : MapTool(context) {}

    bool takesPress(const Pointer& pointer) const override;
    bool press(const Pointer& pointer) override;
    bool move(const Pointer& pointer) override;
};
