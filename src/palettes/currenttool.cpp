#include "palettes/currenttool.h"

#include "app/frmmain.h"
#include "palettes/toolindicator.h"

void ShowCurrentTool(frmMain& main) {
    main.toolIndicator().showTool(main.state());
}

void FollowCurrentTool(frmMain& main) {
    main.toolIndicator().followTool(main.state());
}
