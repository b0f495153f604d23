#pragma once

#include <QDialog>

class frmMain;

// The message editor: all 256 messages of the map.
class frmMessages : public QDialog {
    Q_OBJECT

public:
    explicit frmMessages(frmMain& main, QWidget* parent = nullptr);


private:
    frmMain& main_;
};
