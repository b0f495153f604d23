#pragma once

// The tool bar's indicator brought up to date through the window host, as the map view's
// repaints do, for tests that show the tool without a map view.

#include "editor/workspacehost.h"
#include "palettes/toolindicator.h"

// The picture of the current item in imgCurBlock and the description in lblFuncDesc, for
// the document the host's indicator follows. May reset a CurrentItem that is too large for
// the tool.
inline void ShowCurrentTool(WorkspaceHost& host) {
    host.toolIndicator().showCurrentTool();
}

// ShowCurrentTool, unless the indicator already shows the current tool.
inline void FollowCurrentTool(WorkspaceHost& host) {
    host.toolIndicator().followCurrentTool();
}
