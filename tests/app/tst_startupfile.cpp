// The map named on the command line opens as Open opens it after its dialog.

#include "app/frmmain.h"
#include "app/startupfile.h"
#include "document/mapfile.h"
#include "support/editorfixture.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// A failed QVERIFY returns from this helper only: it marks the running test as failed, but the
// caller's next line still runs. The file is closed when `f` goes out of scope, so all its bytes
// are on disk before anything opens it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void saveMap(const QString& path, const qx::MapDocument& doc) {
    const auto bytes = qx::writeMapFile(doc);
    // Must stand before the dereferences below, since `bytes` holds data only when writing the map
    // succeeded.
    QVERIFY(bytes.ok());
    // The length is passed explicitly, so zero bytes inside the map do not end the array early.
    writeFile(path, QByteArray(reinterpret_cast<const char*>(bytes->data()),
                               static_cast<qsizetype>(bytes->size())));
}

// The messages Open shows for `path` chosen in its dialog, in a fresh editor.
std::vector<AskedMessage> messagesOfOpen(const QString& path) {
    EditorFixture e;
    // Queued before Open runs, as the fake dialog's answer has to be waiting when Open asks for a
    // file.
    e.prompter.files.push_back(path);
    e.main.Open();
    // Returned by value, because the fixture and its prompter are gone once this function ends.
    return e.prompter.messages;
}

void compareMessages(const std::vector<AskedMessage>& a, const std::vector<AskedMessage>& b) {
    // The sizes come first: a mismatch returns here, so the loop below never indexes past the end
    // of `b`.
    QCOMPARE(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].text, b[i].text);
        QCOMPARE(a[i].icon, b[i].icon);
        QCOMPARE(a[i].buttons, b[i].buttons);
        QCOMPARE(a[i].caption, b[i].caption);
    }
}

// Starts the editor as a terminal without a display would: no display, no platform chosen.
void startWithoutDisplay(QProcess& editor, const QStringList& arguments) {
    // A copy of this process's environment. Only the child gets the changed one, and it must be
    // set before start() to have any effect.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, because a test run on a machine without a display often sets it to
    // a platform such as offscreen, which would let the editor start a GUI and hide a too early
    // need for one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(QX_EDITOR_PROGRAM), arguments);
}

} // namespace

// Qt Test runs each private slot as a test, and one with a `_data` partner once per row that
// partner adds; QFETCH reads the row's columns by name and type, so both must match addColumn.
class StartupFileTest : public QObject {
    Q_OBJECT

private slots:
    void localPaths_data();
    void localPaths();
    void goodMapOpens();
    void refusedFilesLeaveTheStartState_data();
    void refusedFilesLeaveTheStartState();
    void commandLine();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void commandLineAnswersNeedNoDisplay_data();
    void commandLineAnswersNeedNoDisplay();
};

void StartupFileTest::localPaths_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("path");
    QTest::newRow("absolute path") << "/maps/level.qxm"
                                   << "/maps/level.qxm";
    // The expected path is built from the working directory at run time, so the row holds wherever
    // the test is started.
    QTest::newRow("relative path")
        << "maps/level.qxm" << QDir::current().filePath("maps/level.qxm");
    QTest::newRow("file URL") << "file:///maps/my%20level.qxm"
                              << "/maps/my level.qxm";
    // A blank typed as it is must give the same path as the escaped %20 above.
    QTest::newRow("file URL, blank") << "file:///maps/my level.qxm"
                                     << "/maps/my level.qxm";
    // The two escaped bytes C3 A9 are one character in UTF-8, so the path gets a single accented
    // letter, not two.
    QTest::newRow("file URL, UTF-8")
        << "file:///maps/caf%C3%A9.qxm" << QString::fromUtf8("/maps/caf\xC3\xA9.qxm");
    // A colon alone must not turn a plain path into a URL with a scheme.
    QTest::newRow("colon in a name") << "/maps/a:b.qxm"
                                     << "/maps/a:b.qxm";
    // The parent step is folded in the text: "/maps/.." cancels out and leaves "/level.qxm",
    // though no such directory need exist.
    QTest::newRow("dots") << "/maps/../level.qxm"
                          << "/level.qxm";
    // RFC 8089: "localhost" and an empty host both name this machine.
    QTest::newRow("file URL, localhost") << "file://localhost/maps/my%20level.qxm"
                                         << "/maps/my level.qxm";
    // Host names ignore case, so this spelling must be taken for this machine as well.
    QTest::newRow("file URL, LOCALHOST") << "file://LOCALHOST/maps/level.qxm"
                                         << "/maps/level.qxm";
    QTest::newRow("file URL, no authority") << "file:/maps/level.qxm"
                                            << "/maps/level.qxm";
}

void StartupFileTest::localPaths() {
    QFETCH(QString, argument);
    QFETCH(QString, path);
    QCOMPARE(startup::localPath(argument), path);
}

void StartupFileTest::goodMapOpens() {
    QTemporaryDir dir;
    qx::MapDocument doc;
    // 41 columns by 27 rows, counted from 0, so the cell (40, 26) set below is the last one.
    // Finding it again after loading shows that the map was read to its far corner.
    doc.makeNewMap(41, 27);
    doc.IconMap(40, 26) = 112;
    doc.MessageTable.set(7, "Mind the gap");
    const QString path = dir.filePath(QStringLiteral("my level.qxm"));
    saveMap(path, doc);

    // The same file once as a plain path and once as a file URL, each in a fresh editor so that
    // nothing from the first pass can satisfy the second.
    for (const QString& argument : {path, QUrl::fromLocalFile(path).toString()}) {
        EditorFixture e;
        QVERIFY2(startup::openMapFile(e.main, startup::localPath(argument)),
                 qPrintable(e.prompter.lastMessage()));
        QVERIFY(e.prompter.messages.empty());
        // The int() conversions give both sides of QCOMPARE the same type, which it requires.
        QCOMPARE(int(e.state.doc.MapWidth), 41);
        QCOMPARE(int(e.state.doc.IconMap(40, 26)), 112);
        QCOMPARE(std::string(e.state.doc.MessageTable[7]), std::string("Mind the gap"));
        // Loading must not count as an edit, or the editor would hold unsaved changes straight
        // after opening.
        QCOMPARE(int(e.state.doc.DirtyFlags), 0);
        QVERIFY(e.main.hasMapEdit());
        QVERIFY(e.main.mnuSave->isEnabled());
        QCOMPARE(e.main.dialogFileName(), path);
    }
}

void StartupFileTest::refusedFilesLeaveTheStartState_data() {
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("not a map") << QByteArray("qxrk0001TMAP") << "Not a Quarrix Map";
    QTest::newRow("too short") << QByteArray("QXR") << "Not a Quarrix Map";
    // The empty message tells the test that the text cannot be given here: it names a path in a
    // temporary directory known only at run time.
    QTest::newRow("missing file") << QByteArray() << QString();
}

void StartupFileTest::refusedFilesLeaveTheStartState() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("refused.qxm"));
    if (!bytes.isEmpty())
        writeFile(path, bytes);

    EditorFixture e;
    QVERIFY(!startup::openMapFile(e.main, path));
    // Exactly one message, which also makes the back() below valid.
    QCOMPARE(e.prompter.messages.size(), std::size_t{1});
    if (!message.isEmpty())
        QCOMPARE(e.prompter.lastMessage(), message);
    else
        QVERIFY(e.prompter.lastMessage().contains(path));
    QCOMPARE(e.prompter.messages.back().icon, MessageIcon::Warning);
    // A second editor opens the same path through its dialog while `dir` still keeps the file, so
    // both ways must agree in text, icon, buttons and caption.
    compareMessages(e.prompter.messages, messagesOfOpen(path));
    // The start state: no map, no map view, the map menus grey; the dialog offers the file.
    QVERIFY(!e.state.doc.hasMap());
    QVERIFY(!e.main.hasMapEdit());
    QVERIFY(!e.main.mnuSave->isEnabled());
    QVERIFY(!e.main.mnuView->menuAction()->isEnabled());
    QCOMPARE(e.main.dialogFileName(), path);
}

void StartupFileTest::commandLine() {
    QCommandLineParser parser;
    // The options must be described before parse(), which reports any it has not been told of as
    // unknown.
    startup::describeCommandLine(parser);
    // parse() only returns its result, whereas process() would end the test program itself on
    // --help, --version or an error. The first entry is the program's name and is not counted as
    // an argument.
    QVERIFY(parser.parse({"quarrix-mapeditor"}));
    QVERIFY(parser.positionalArguments().isEmpty());
    // After "--" nothing is read as an option, so a file whose name begins with dashes can still
    // be opened.
    QVERIFY(parser.parse({"quarrix-mapeditor", "--", "--odd name.qxm"}));
    QCOMPARE(parser.positionalArguments(), QStringList{"--odd name.qxm"});
    QVERIFY(parser.parse({"quarrix-mapeditor", "--version"}));
    QVERIFY(parser.isSet(QStringLiteral("version")));
    QVERIFY(parser.parse({"quarrix-mapeditor", "--help"}));
    QVERIFY(parser.isSet(QStringLiteral("help")));
    QVERIFY(!parser.parse({"quarrix-mapeditor", "--frobnicate"}));
    QVERIFY(parser.helpText().contains(QStringLiteral("[FILE]")));
}

void StartupFileTest::helpAndVersionNeedNoDisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("printed");
    QTest::newRow("--version") << "--version"
                               << "Quarrix Map Editor 1.1.0";
    QTest::newRow("-v") << "-v"
                        << "Quarrix Map Editor 1.1.0";
    QTest::newRow("--help") << "--help"
                            << "[FILE]";
    QTest::newRow("a file and --help") << "some.qxm --help"
                                       << "[FILE]";
}

void StartupFileTest::helpAndVersionNeedNoDisplay() {
    QFETCH(QString, option);
    QFETCH(QString, printed);
    QProcess editor;
    // Splitting at the blank turns "some.qxm --help" into two arguments; a row with a single
    // option stays one.
    startWithoutDisplay(editor, option.split(u' '));
    // Waits up to 20 seconds. An editor that stays open instead of answering fails here.
    QVERIFY(editor.waitForFinished(20000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    QVERIFY2(editor.readAllStandardOutput().contains(printed.toUtf8()),
             qPrintable(QString::fromLocal8Bit(editor.readAllStandardError())));
}

// What the program prints for a command line it answers without starting the editor, on a
// terminal without a display: the usage names the program as "quarrix-mapeditor", however
// it was started (here by its full path), and so does every message.
void StartupFileTest::commandLineAnswersNeedNoDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Just the first line of the usage, as the test compares only the start of each stream.
    const QString usage = QStringLiteral("Usage: quarrix-mapeditor [options] [FILE]\n");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QString();
    QTest::newRow("-?") << QStringList{"-?"} << 0 << usage << QString();
    QTest::newRow("a file and -?") << QStringList{"level.qxm", "-?"} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Quarrix Map Editor 1.1.0\n"
                               << QString();
    // Qt's own options are left to it, never unknown.
    QTest::newRow("Qt's options") << QStringList{"-style", "fusion", "-reverse", "--platform=xcb",
                                                 "--version"}
                                  << 0 << "Quarrix Map Editor 1.1.0\n"
                                  << QString();
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << QString()
                                    << "quarrix-mapeditor: Unknown option 'frobnicate'.\n" + usage;
    QTest::newRow("unknown short option") << QStringList{"-x", "level.qxm"} << 2 << QString()
                                          << "quarrix-mapeditor: Unknown option 'x'.\n" + usage;
    // The count in the message is the number of files given, here 2.
    QTest::newRow("two files") << QStringList{"a.qxm", "b.qxm"} << 2 << QString()
                               << "quarrix-mapeditor: one FILE at most, not 2\n" + usage;
}

void StartupFileTest::commandLineAnswersNeedNoDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess editor;
    startWithoutDisplay(editor, arguments);
    QVERIFY(editor.waitForFinished(20000));
    // Reading empties the process's buffer, so each stream is read once and kept for the several
    // checks below.
    const QString printedOut = QString::fromLocal8Bit(editor.readAllStandardOutput());
    const QString printedErr = QString::fromLocal8Bit(editor.readAllStandardError());
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QVERIFY2(editor.exitCode() == exitCode, qPrintable(printedErr));
    // Each stream starts with what is expected; the rest of the usage follows it.
    QVERIFY2(printedOut.startsWith(out) && (!out.isEmpty() || printedOut.isEmpty()),
             qPrintable(printedOut));
    // Every text starts with an empty one, so startsWith alone would pass any output. When nothing
    // is expected, the second half demands that nothing was printed: for "--help" a single warning
    // on the error stream fails the row.
    QVERIFY2(printedErr.startsWith(err) && (!err.isEmpty() || printedErr.isEmpty()),
             qPrintable(printedErr));
    // The editor was started by this full path, so finding it in either stream would mean that a
    // message took its name from the command line.
    QVERIFY(!(printedOut + printedErr).contains(QStringLiteral(QX_EDITOR_PROGRAM)));
}

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(StartupFileTest)
#include "tst_startupfile.moc"
