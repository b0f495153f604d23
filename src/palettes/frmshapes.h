#pragma once

#include <QWidget>

class frmMain;

// The shape palette: the eight block shapes.
class frmShapes : public QWidget {
    Q_OBJECT

public:
    explicit frmShapes(frmMain& main, QWidget* parent = nullptr);


private:
    frmMain& main_;
};
