#pragma once

#include <QWidget>

class frmMain;

// The map view: the map drawn block by block with two scroll bars.
class frmMapEdit : public QWidget {
    Q_OBJECT

public:
    explicit frmMapEdit(frmMain& main, QWidget* parent = nullptr);

    void DoResize() {}
    void refresh() {}

private:
    frmMain& main_;
};
