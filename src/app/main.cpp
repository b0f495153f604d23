#include "app/frmmain.h"
#include "app/recoverykeeper.h"
#include "app/recoveryoffer.h"
#include "app/startupfile.h"
#include "editor/qtprompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("Quarrix Map Editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.0"));
    QString file;
    if (const auto answered = startup::answerCommandLine(argc, argv, file))
        return *answered;
    QApplication app(argc, argv);
    // The desktop entry's name: window systems match the running window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("quarrix-mapeditor"));

    QtPrompter prompter;
    frmMain main(prompter);
    prompter.setParent(&main);
    // Maximized; the screen's work area first, for window systems that don't maximize.
    if (const QScreen* screen = main.screen())
        main.setGeometry(screen->availableGeometry());
    // Made after the frame and ended before it: its end removes the copy of a session that
    // ended normally.
    RecoveryKeeper keeper(main.document(), prompter);
    main.showMaximized();
    // Once the frame is up, so that the questions and a failure's message box stand over it.
    const QString path = file.isEmpty() ? QString() : startup::localPath(file);
    QTimer::singleShot(0, &main, [&main, &keeper, path] {
        const bool recovered = recovery::offerLeftCopies(main, keeper);
        // The recovered changes are unsaved: the file asked for replaces them only if the
        // user agrees.
        if (!path.isEmpty() && (!recovered || main.ConfirmDiscardChanges()))
            startup::openMapFile(main, path);
    });
    return app.exec();
}
