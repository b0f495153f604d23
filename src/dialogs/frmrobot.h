#pragma once

#include <QDialog>

class frmMain;

// The robot's starting statistics.
class frmRobot : public QDialog {
    Q_OBJECT

public:
    explicit frmRobot(frmMain& main, QWidget* parent = nullptr);


private:
    frmMain& main_;
};
