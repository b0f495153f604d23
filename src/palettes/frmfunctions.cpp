#include "palettes/frmfunctions.h"

frmFunctions::frmFunctions(frmMain& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("frmFunctions"));
}
