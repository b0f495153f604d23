#include "dialogs/frmmessages.h"

frmMessages::frmMessages(frmMain& main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("frmMessages"));
}
