#pragma once

#include "view/tools/maptool.h"

// The sprite tool. A left click creates a template of the current kind on the clicked
// block, or while a path is open adds the block as the path's next node and asks whether
// it is the last; each move with the button held counts as another click. A right click
// asks for the sprite template manager with the templates that start there selected, or
// while a path is open says it must be finished first.
class SpriteTool : public MapTool {
public:
    explicit SpriteTool(MapToolContext& context) : MapTool(context) {}

    // What a right click, and closing the view, say while a path is open.
    static QString pathOpenWarning();

    bool takesPress(const Pointer& pointer) const override;
    bool press(const Pointer& pointer) override;
    bool move(const Pointer& pointer) override;

private:
    void leftClick(qx::BlockPosition p);
    void createTemplate(qx::BlockPosition p);
    void placeNode(qx::BlockPosition p);
    void rightClick(qx::BlockPosition p);
};
