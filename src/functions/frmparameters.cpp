#include "functions/frmparameters.h"

frmParameters::frmParameters(frmMain& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("frmParameters"));
}
