#pragma once

#include <QWidget>

class frmMain;

// Asks for the parameters of the function just chosen in the palette.
class frmParameters : public QWidget {
    Q_OBJECT

public:
    explicit frmParameters(frmMain& main, QWidget* parent = nullptr);

    int BlockCancel = 0;
    int ModeCancel = 0;

private:
    frmMain& main_;
};
