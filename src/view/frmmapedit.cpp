#include "view/frmmapedit.h"

frmMapEdit::frmMapEdit(frmMain& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("frmMapEdit"));
}
