#include "view/tools/maptoollist.h"

#include "view/tools/areafilltool.h"
#include "view/tools/movenodetool.h"
#include "view/tools/paintstroketool.h"
#include "view/tools/parameterpicktool.h"
#include "view/tools/pastestamptool.h"
#include "view/tools/pickuptool.h"
#include "view/tools/rectanglefilltool.h"
#include "view/tools/selectiontool.h"
#include "view/tools/spritetool.h"

namespace {

template <typename... Tools> std::vector<std::unique_ptr<MapTool>> listed(MapToolContext& context) {
    std::vector<std::unique_ptr<MapTool>> tools;
    (tools.push_back(std::make_unique<Tools>(context)), ...);
    return tools;
}

} // namespace

// A floating stamp takes the next left press whatever the modifiers; the region tools
// each take their own modifiers, and the painting tools the buttons without them. Keys go
// to the stamp before the selection, so that Escape drops the stamp first, and the
// floating stamp is drawn over the outlines.
std::vector<std::unique_ptr<MapTool>> makeMapTools(MapToolContext& context) {
    return listed<ParameterPickTool, // Alt or Ctrl+Alt + left click, the parameters open
                  PasteStampTool,    // Ctrl+V, then a left click
                  AreaFillTool,      // Ctrl + Shift + left click
                  RectangleFillTool, // Shift + left drag
                  SelectionTool,     // Ctrl + left drag, Ctrl+C, Ctrl+X, Delete, Escape
                  MoveNodeTool,      // Shift + left drag on a place, with the sprite tool
                  SpriteTool,        // left and right button with the sprite tool
                  PaintStrokeTool,   // left button with the icon, shape and function tools
                  PickUpTool>        // right button with them
        (context);
}
