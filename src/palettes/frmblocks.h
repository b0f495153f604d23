#pragma once

#include <QWidget>

class frmMain;

// The block palette: the icon sheet, one icon picked at a time.
class frmBlocks : public QWidget {
    Q_OBJECT

public:
    explicit frmBlocks(frmMain& main, QWidget* parent = nullptr);


private:
    frmMain& main_;
};
