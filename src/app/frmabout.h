#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the program's title, version, maker and where the legal text is.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* imgQXRKIcon = nullptr;
    QLabel* lblAppName = nullptr;
    QLabel* lblAppVersion = nullptr;
    QLabel* lblAuthor = nullptr;
    QLabel* lblLegal = nullptr;
    QPushButton* cmdOK = nullptr;

    static QString versionText();
};
