#include "app/frmmain.h"
#include "app/qtprompter.h"
#include "document/qxrked.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarrix Map Editor"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.0"));

    qx::Qxrked state;
    QtPrompter prompter;
    frmMain main(state, prompter);
    prompter.setParent(&main);
    main.showMaximized();
    return app.exec();
}
