#include "palettes/frmsprites.h"

frmSprites::frmSprites(frmMain& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("frmSprites"));
}
