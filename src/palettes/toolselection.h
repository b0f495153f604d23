#pragma once

#include <cstdint>

class frmMain;

// What a pick in a palette does to the current tool.
namespace toolselection {

// Switches ToolMode to `mode` through the document; only a change of mode refreshes the
// map view, which then shows the layer of the new tool.
void switchMode(frmMain& main, std::uint8_t mode);

// A pick of `item` in the block, shape or sprite palette (`mode` 0, 1 or 3).
void selectItem(frmMain& main, std::uint8_t mode, std::uint8_t item);

// A click on function `index` (0..26) of the function palette. "Do nothing",
// "Don't change this block's icon" and "End game" take no parameters and become the
// current function at once; the others open the parameters dialog, whose Cancel returns
// to the tool that was current before the click.
void selectFunction(frmMain& main, int index);

} // namespace toolselection
