#pragma once

#include "document/tool.h"

#include <cstdint>

class EditorDocument;
class WorkspaceHost;

// What a pick in a palette does to the current tool. The tool is the document's editing
// state: it changes through the document, which tells the tool bar and the map view.
namespace toolselection {

// Makes `tool` current through the document; only a change of tool refreshes the map
// view, which then shows the layer of the new tool.
void switchTool(EditorDocument& document, qx::Tool tool);

// A pick of `item` in the block, shape or sprite palette.
void selectItem(EditorDocument& document, qx::Tool tool, std::uint8_t item);

// A click on function `index` (0..26) of the function palette. "Do nothing",
// "Don't change this block's icon" and "End game" take no parameters and become the
// current function at once; the others open the parameters dialog through `host`, whose
// Cancel returns to the tool that was current before the click.
void selectFunction(EditorDocument& document, WorkspaceHost& host, int index);

} // namespace toolselection
