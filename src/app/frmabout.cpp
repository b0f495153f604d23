#include "app/frmabout.h"

#include "document/qxrked.h"
#include "editor/buttonkeys.h"
#include "editor/prompter.h"
#include "render/artwork.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Times New Roman where the system has it, otherwise the system's serif face.
QFont titleFont() {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(14.25);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

QString frmAbout::versionText() {
    return QStringLiteral("Version %1.%2 Release %3")
        .arg(qx::ProgramVersionMajor)
        .arg(qx::ProgramVersionMinor)
        .arg(qx::ProgramVersionRevision);
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    imgQXRKIcon = label(QStringLiteral("imgQXRKIcon"), QString(), this);
    imgQXRKIcon->setPixmap(Artwork::instance().programIcon().pixmap(32, 32));
    imgQXRKIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAppName = label(QStringLiteral("lblAppName"), Prompter::programTitle(), this);
    lblAppName->setFont(titleFont());
    lblAppVersion = label(QStringLiteral("lblAppVersion"), versionText(), this);
    lblAuthor = label(QStringLiteral("lblAuthor"),
                      QStringLiteral("Written by ") + QStringLiteral(QX_MAKER), this);
    QFont bold = lblAuthor->font();
    bold.setBold(true);
    lblAuthor->setFont(bold);
    lblLegal = label(QStringLiteral("lblLegal"),
                     QStringLiteral("See help contents (press F1) for legal information."), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    SetButtonKeys(*this, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(imgQXRKIcon, 0, 0, 4, 1);
    grid->addWidget(lblAppName, 0, 1);
    grid->addWidget(lblAppVersion, 1, 1);
    grid->addWidget(lblAuthor, 2, 1);
    grid->addWidget(lblLegal, 3, 1);
    grid->addWidget(cmdOK, 4, 1, Qt::AlignRight);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}
