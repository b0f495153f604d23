#include "palettes/frmblocks.h"

frmBlocks::frmBlocks(frmMain& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("frmBlocks"));
}
