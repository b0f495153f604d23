#include "dialogs/frmrobot.h"

frmRobot::frmRobot(frmMain& main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("frmRobot"));
}
