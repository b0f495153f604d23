#include "palettes/frmshapes.h"

frmShapes::frmShapes(frmMain& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("frmShapes"));
}
