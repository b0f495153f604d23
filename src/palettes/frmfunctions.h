#pragma once

#include <QWidget>

class frmMain;

// The function palette: the 27 block functions.
class frmFunctions : public QWidget {
    Q_OBJECT

public:
    explicit frmFunctions(frmMain& main, QWidget* parent = nullptr);


private:
    frmMain& main_;
};
