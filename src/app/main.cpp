#include "app/frmmain.h"
#include "app/qtprompter.h"
#include "document/qxrked.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarrix Map Editor"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.0"));

    qx::Qxrked state;
    QtPrompter prompter;
    frmMain main(state, prompter);
    prompter.setParent(&main);
    // Maximized; the screen's work area first, for window systems that don't maximize.
    if (const QScreen* screen = main.screen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    return app.exec();
}
