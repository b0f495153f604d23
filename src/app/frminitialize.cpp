#include "app/frminitialize.h"

#include "base/typednumber.h"
#include "editor/buttonkeys.h"
#include "editor/centerform.h"
#include "editor/prompter.h"
#include "editor/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmInitialize::frmInitialize(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    setObjectName(QStringLiteral("frmInitialize"));
    setWindowTitle(QStringLiteral("Initialize Map"));
    // A fixed dialog frame with no minimize, maximize or window-menu controls.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFixedSize(fromTwips(2790), fromTwips(1035));

    Label1 = new QLabel(QStringLiteral("Width:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Labels reach up to their text box, so that a wider font is not cut off.
    Label1->setGeometry(twipsRect(120, 240, 840 - 120 - 30, 255));
    txtWidth = new QLineEdit(this);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    txtWidth->setGeometry(twipsRect(840, 240, 735, 285));
    Label2 = new QLabel(QStringLiteral("Height:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(120, 600, 840 - 120 - 30, 255));
    txtHeight = new QLineEdit(this);
    txtHeight->setObjectName(QStringLiteral("txtHeight"));
    txtHeight->setGeometry(twipsRect(840, 600, 735, 285));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(1800, 120, 855, 375));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(1800, 600, 855, 375));
    SetButtonKeys(*this, cmdOK);
    setTabOrder(txtWidth, txtHeight);
    setTabOrder(txtHeight, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &frmInitialize::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInitialize::reject);
    CenterForm(*this);
}

void frmInitialize::accept() {
    const qx::NumberSyntax sizes{true};
    const double width = qx::readTypedNumber(txtWidth->text().toStdString(), sizes);
    const double height = qx::readTypedNumber(txtHeight->text().toStdString(), sizes);
    if (width < MinimumSize || height < MinimumSize || height > MaximumSize ||
        width > MaximumSize) {
        prompter_.tell(QStringLiteral(
            "Please enter dimensions greater than or equal to 20 and less than 256."));
        return;
    }
    width_ = static_cast<std::uint8_t>(qx::roundHalfEven(width));
    height_ = static_cast<std::uint8_t>(qx::roundHalfEven(height));
    QDialog::accept();
}
