#pragma once

#include <QDialog>

class frmMain;

// The sprite template manager.
class frmSpriteEdit : public QDialog {
    Q_OBJECT

public:
    explicit frmSpriteEdit(frmMain& main, QWidget* parent = nullptr);


private:
    frmMain& main_;
};
