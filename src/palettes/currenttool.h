#pragma once

#include "document/qxrked.h"

#include <cstdint>
#include <optional>

class WorkspaceHost;

// The values the tool bar's indicator is drawn from; equal values show the same.
struct ShownTool {
    std::uint8_t toolMode = 0;
    std::uint8_t currentItem = 0;
    std::optional<qx::FunctionCode> functionCode;
    bool placingPath = false;

    static ShownTool of(const qx::Qxrked& state) {
        return {state.ToolMode, state.CurrentItem, state.CurrentFunctionCode, state.placingPath()};
    }
    friend bool operator==(const ShownTool&, const ShownTool&) = default;
};

// Brings the host's tool bar indicator up to date with the current tool of the document
// it follows: the picture of the current item in imgCurBlock and the description in
// lblFuncDesc. May reset a CurrentItem that is too large for the tool.
void ShowCurrentTool(WorkspaceHost& host);

// ShowCurrentTool, unless the indicator already shows the current tool: for the map
// view's every repaint, which must not redraw the tool bar for nothing.
void FollowCurrentTool(WorkspaceHost& host);
