#pragma once

class frmMain;

// Brings the tool bar's indicator up to date with the current tool: the picture of the
// current item in imgCurBlock and the description in lblFuncDesc. May reset a
// CurrentItem that is too large for the tool.
void ShowCurrentTool(frmMain& main);
