#include "app/frmmain.h"
#include "app/qtprompter.h"
#include "app/startupfile.h"
#include "document/qxrked.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarrix Map Editor"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.0"));
    // The desktop entry's name: window systems match the running window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("quarrix-mapeditor"));

    QCommandLineParser parser;
    startup::describeCommandLine(parser);
    parser.process(app); // --help, --version and unknown options end the program here
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr,
                     "quarrix-mapeditor: one FILE at most, not %d\n"
                     "Try \"quarrix-mapeditor --help\".\n",
                     static_cast<int>(files.size()));
        return 2;
    }

    qx::Qxrked state;
    QtPrompter prompter;
    frmMain main(state, prompter);
    prompter.setParent(&main);
    // Maximized; the screen's work area first, for window systems that don't maximize.
    if (const QScreen* screen = main.screen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    if (!files.isEmpty()) {
        // Once the frame is up, so that a failure's message box stands over it.
        const QString path = startup::localPath(files.front());
        QTimer::singleShot(0, &main, [&main, path] { startup::openMapFile(main, path); });
    }
    return app.exec();
}
