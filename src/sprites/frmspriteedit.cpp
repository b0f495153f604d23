#include "sprites/frmspriteedit.h"

frmSpriteEdit::frmSpriteEdit(frmMain& main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("frmSpriteEdit"));
}
