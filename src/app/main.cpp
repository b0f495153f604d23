#include "app/frmmain.h"
#include "app/qtprompter.h"
#include "app/recoverykeeper.h"
#include "app/recoveryoffer.h"
#include "app/startupfile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <string_view>

namespace {

void nameProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("Quarrix Map Editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.0"));
}

// --help and --version only print, so they are answered without a window system: a
// terminal without a display (a remote shell, a build script) gets them too.
bool asksOnlyForInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            return false;
        if (argument == "-h" || argument == "--help" || argument == "--help-all" ||
            argument == "-v" || argument == "--version" || argument == "-?")
            return true;
    }
    return false;
}

int printInformation(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    nameProgram();
    QCommandLineParser parser;
    startup::describeCommandLine(parser);
    parser.process(app); // prints and ends the program
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (asksOnlyForInformation(argc, argv))
        return printInformation(argc, argv);
    QApplication app(argc, argv);
    nameProgram();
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
    const QString path = files.isEmpty() ? QString() : startup::localPath(files.front());
    QTimer::singleShot(0, &main, [&main, &keeper, path] {
        const bool recovered = recovery::offerLeftCopies(main, keeper);
        // The recovered changes are unsaved: the file asked for replaces them only if the
        // user agrees.
        if (!path.isEmpty() && (!recovered || main.ConfirmDiscardChanges()))
            startup::openMapFile(main, path);
    });
    return app.exec();
}
