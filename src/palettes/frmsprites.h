#pragma once

#include <QWidget>

class frmMain;

// The sprite palette: the twelve sprite kinds.
class frmSprites : public QWidget {
    Q_OBJECT

public:
    explicit frmSprites(frmMain& main, QWidget* parent = nullptr);


private:
    frmMain& main_;
};
