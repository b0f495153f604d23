#include "palettes/currenttool.h"

#include "palettes/toolindicator.h"
#include "palettes/workspacehost.h"

void ShowCurrentTool(WorkspaceHost& host) {
    host.toolIndicator().showCurrentTool();
}

void FollowCurrentTool(WorkspaceHost& host) {
    host.toolIndicator().followCurrentTool();
}
