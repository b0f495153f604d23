#include "palettes/currenttool.h"

void ShowCurrentTool(frmMain&) {}
