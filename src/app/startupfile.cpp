#include "app/startupfile.h"

#include "app/frmmain.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <vector>

namespace startup {

namespace {

constexpr char ProgramName[] = "quarrix-mapeditor";
const QString QuestionMarkOption = QStringLiteral("?");

// The options that QApplication takes from the command line itself (-platform offscreen,
// -style fusion, -session ID as a session manager restarts the editor): known here so
// that they are no unknown options, and left in the arguments for it.
struct ToolkitOption {
    const char* name;
    bool takesValue;
};
constexpr ToolkitOption ToolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"testability", false},
};

// Prints the mistake and the usage on standard error; answers the exit status of a
// mistake on the command line.
int refuse(const QCommandLineParser& parser, const QString& mistake) {
    std::fprintf(stderr, "%s: %s\n%s", ProgramName, qPrintable(mistake),
                 qPrintable(parser.helpText()));
    return 2;
}

} // namespace

void describeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Creates and edits Quarrix map files; FILE, when given, is opened "
                       "at the start as File > Open would open it."));
    parser.addHelpOption();
    // Qt's parser knows -? on Windows only.
    QCommandLineOption questionMark(QuestionMarkOption);
    questionMark.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(questionMark);
    parser.addVersionOption();
    // Qt's own options are words after one dash; the editor's short options stay letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const ToolkitOption& option : ToolkitOptions) {
        QCommandLineOption known(QString::fromLatin1(option.name));
        if (option.takesValue)
            known.setValueName(QStringLiteral("value"));
        known.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(known);
    }
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("a map file (.qxm) to open: a path or a "
                                                "file:// URL"),
                                 QStringLiteral("[FILE]"));
}

std::optional<int> answerCommandLine(int argc, char** argv, QString& file) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describeCommandLine(parser);
    const bool parsed = parser.parse(arguments);
    const QStringList files = parser.positionalArguments();
    const bool asksForInformation =
        parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
        parser.isSet(QuestionMarkOption) || parser.isSet(QStringLiteral("version"));
    if (parsed && !asksForInformation && files.size() <= 1) {
        file = files.isEmpty() ? QString() : files.front();
        return std::nullopt;
    }
    // A core application alone, needing no display, for the usage and the Qt options of
    // --help-all. The usage names the program by its first argument: the name, not the
    // path it was started by.
    std::vector<char*> renamed(argv, argv + argc);
    renamed.front() = const_cast<char*>(ProgramName);
    int count = argc;
    QCoreApplication app(count, renamed.data());
    if (!parsed)
        return refuse(parser, parser.errorText());
    if (files.size() > 1)
        return refuse(parser, QStringLiteral("one FILE at most, not %1").arg(files.size()));
    if (parser.isSet(QuestionMarkOption))
        parser.showHelp(0); // prints and ends the program
    parser.process(app);    // --help, --help-all, --version: prints and ends the program
    return 0;
}

QString localPath(const QString& argument) {
    QString path = argument;
    // Only the file scheme is a URL here: "c:map.qxm" or "a:b" are file names.
    QUrl url(argument);
    if (url.isValid() && url.scheme() == QLatin1String("file")) {
        // "localhost" names this machine as an empty host does (RFC 8089).
        if (url.host() == QLatin1String("localhost"))
            url.setHost(QString());
        path = url.toLocalFile();
    }
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

bool openMapFile(frmMain& main, const QString& path) {
    main.setDialogFileName(path);
    return main.openMapFile(path);
}

} // namespace startup
