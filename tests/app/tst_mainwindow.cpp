/*
 * Runs the main window through its menus, file commands and window layout with no user present.
 * ScriptedPrompter stands in for message boxes and file dialogs: tests queue its answers before a
 * command and read what it recorded afterwards. The size dialog for a new map is a real modal
 * window, which answerNewDialog() fills in from a timer. Every test that needs the main window
 * builds its own Editor, changes the document directly through setUp() and reads the result
 * through the constant state.
 */
#include "app/frmabout.h"
#include "app/frminitialize.h"
#include "app/frmmain.h"
#include "document/dirtyflags.h"
#include "document/mapfile.h"
#include "palettes/frmblocks.h"
#include "palettes/frmfunctions.h"
#include "palettes/frmshapes.h"
#include "palettes/frmsprites.h"
#include "support/scriptedprompter.h"
#include "support/teststate.h"
#include "view/frmmapedit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <stop_token>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The order of the members matters. The prompter must exist before the window that is given it and
// must outlive that window, and state refers to data reached through main, so it comes after main.
struct Editor {
    ScriptedPrompter prompter;
    std::unique_ptr<frmMain> main = std::make_unique<frmMain>(prompter);
    const qx::Qxrked& state = main->state();
    int quits = 0;

    Editor() {
        main->setQuitHandler([this] { ++quits; });
    }
    // Changes made this way bypass the commands, so they do not enable the menus that New and Open
    // enable.
    qx::Qxrked& setUp() { return TestState::of(main->document()); }
    // Members are destroyed in reverse order, so quits is gone before main closes. Replacing the
    // handler first keeps a late quit from counting in a destroyed member.
    ~Editor() {
        // Closing the window in the destructor must not ask anything.
        main->setQuitHandler([] {});
    }
};

QByteArray readFile(const QString& path) {
    // A file that cannot be opened looks the same as an empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failure here returns from this helper alone. The test is marked as failed, but the calling
    // method carries on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Answers the New dialog once it is shown: types the sizes and presses OK or Cancel.
void answerNewDialog(const QString& width, const QString& height, bool ok = true) {
    // Call this before New(), which blocks while its dialog is open. The timer fires once the
    // dialog's own event loop runs, and the values are captured by copy because this function has
    // returned by then.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<frmInitialize*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->txtWidth->setText(width);
        dialog->txtHeight->setText(height);
        (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
    });
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void menusAtStart();
    void menuCaptionsAndChecks();
    void checkMarksOnlyToggleThemselves();
    void newMapSizes_data();
    void newMapSizes();
    void newKeepsRobotAndEmptiesTheRest();
    void newCancelEndsTheProgram();
    void newDialogIsCentredByItsOuterSize();
    void confirmationBeforeLosingChanges();
    void saveWritesTheMapAndClearsDirtyFlags();
    void failedSaveKeepsTheOldFile();
    void cancelledSaveSaysSo();
    void openBadFileChangesNothing();
    void openRefusesWhatIsNotAFile();
    void openCancelledShowsNothing();
    void openAfterSaveRestoresTheMap();
    void initViewPlacesTheWindowsAgain();
    void initViewKeepsTheMapViewsSize_data();
    void initViewKeepsTheMapViewsSize();
    void viewMenuKeepsAMaximizedMapView_data();
    void viewMenuKeepsAMaximizedMapView();
    void exitAsksAndEnds();
    void droppedFileOpensLikeOpen();
    void dropRefusedWhilePlacingAPath();
    void aboutBox();
};

void MainWindowTest::menusAtStart() {
    Editor e;
    // Without a map there is nothing to save, show or set options for, so just New and Open offer
    // a way forward.
    QVERIFY(!e.main->mnuSave->isEnabled());
    QVERIFY(!e.main->mnuView->menuAction()->isEnabled());
    QVERIFY(!e.main->mnuOptions->menuAction()->isEnabled());
    QVERIFY(e.main->mnuNew->isEnabled());
    QVERIFY(e.main->mnuOpen->isEnabled());
    QCOMPARE(e.main->windowTitle(), QStringLiteral("Quarrix Map Editor"));
}

void MainWindowTest::menuCaptionsAndChecks() {
    Editor e;
    // The last two columns hold whether an item can be checked and whether it is checked at
    // start-up, so the table also fixes the default options.
    const struct {
        const char* name;
        const char* caption;
        bool checkable;
        bool checked;
    } items[] = {
        {"mnuNew", "&New", false, false},
        {"mnuOpen", "&Open", false, false},
        {"mnuSave", "&Save", false, false},
        {"mnuExit", "E&xit", false, false},
        {"mnuViewIcons", "&Icons", false, false},
        {"mnuViewShapes", "&Shapes", false, false},
        {"mnuViewFunctions", "&Functions", false, false},
        {"mnuHighlight", "&Highlight Foreground", true, true},
        {"mnuMessages", "&Messages", false, false},
        {"mnuRobot", "&Robot Statistics", false, false},
        {"mnuForeground", "&Foreground", true, false},
        {"mnuActAutomatically", "Act &Automatically", true, true},
        {"mnuActOnDown", "Act on &Down", true, false},
        {"mnuActOnFire", "Act on &Fire", true, false},
        {"mnuIconRemain", "&Icon remain after event", true, true},
        {"mnuFunctionRemain", "&Function remain after event", true, true},
        {"mnuHelpContents", "&Contents", false, false},
        {"mnuHelpSearch", "&Search for Help on...", false, false},
        {"mnuHelpTechSupport", "&Technical Support", false, false},
        {"mnuTestSubmit", "Testi&ng and Submitting Maps", false, false},
        {"mnuHelpAbout", "&About", false, false},
    };
    for (const auto& item : items) {
        auto* action = e.main->findChild<QAction*>(QString::fromLatin1(item.name));
        QVERIFY2(action, item.name);
        QCOMPARE(action->text(), QString::fromLatin1(item.caption));
        QCOMPARE(action->isCheckable(), item.checkable);
        QCOMPARE(action->isChecked(), item.checked);
        // Any key given to one of these menu items fails here.
        QVERIFY2(action->shortcut().isEmpty(), item.name);
    }
    QStringList bar;
    for (QAction* a : e.main->menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, (QStringList{"&File", "&View", "&Options", "&Help"}));
    // New, Open, Save, a separator and Exit make five actions, which puts the separator at index
    // 3.
    QCOMPARE(e.main->mnuFile->actions().size(), 5);
    QVERIFY(e.main->mnuFile->actions().at(3)->isSeparator());
}

void MainWindowTest::checkMarksOnlyToggleThemselves() {
    Editor e;
    e.main->mnuActOnDown->trigger();
    e.main->mnuActOnFire->trigger();
    // Acting automatically was on from the start. After the two triggers all three are on, so the
    // items do not exclude one another as radio buttons would.
    QVERIFY(e.state.options.actOnDown && e.state.options.actOnFire &&
            e.state.options.actAutomatically);
    e.main->mnuActAutomatically->trigger();
    e.main->mnuActOnDown->trigger();
    e.main->mnuActOnFire->trigger();
    // A second trigger turns each of the three off again, and having none of them on is allowed.
    QVERIFY(!e.state.options.actOnDown && !e.state.options.actOnFire &&
            !e.state.options.actAutomatically);
    QVERIFY(e.state.options.iconRemain && e.state.options.functionRemain);
    // The option is changed behind the menu's back, so its check mark is out of date until
    // syncOptionChecks() copies the option over.
    e.setUp().options.foreground = true;
    e.main->syncOptionChecks();
    QVERIFY(e.main->mnuForeground->isChecked());
}

void MainWindowTest::newMapSizes_data() {
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("mapWidth"); // 0: refused
    QTest::addColumn<int>("mapHeight");
    // Both limits belong to the allowed range.
    QTest::newRow("smallest and largest") << "20"
                                          << "255" << 20 << 255;
    QTest::newRow("19 wide") << "19"
                             << "30" << 0 << 0;
    QTest::newRow("256 high") << "30"
                              << "256" << 0 << 0;
    // 19.5 would round to 20, but the limit is tested before rounding.
    QTest::newRow("19.5") << "19.5"
                          << "30" << 0 << 0;
    // Halves go to the even neighbour: 20.5 becomes 20 and 253.5 becomes 254.
    QTest::newRow("20.5 rounds to even") << "20.5"
                                         << "253.5" << 20 << 254;
    QTest::newRow("254.5") << "254.5"
                           << "30" << 254 << 30;
    QTest::newRow("255.4") << "255.4"
                           << "30" << 0 << 0;
    QTest::newRow("empty") << ""
                           << "30" << 0 << 0;
    QTest::newRow("letters") << "abc"
                             << "30" << 0 << 0;
    // Both forms give 32: two sixteens in hexadecimal and four eights in octal.
    QTest::newRow("hexadecimal") << "&H20"
                                 << "&O40" << 32 << 32;
}

void MainWindowTest::newMapSizes() {
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, mapWidth);
    QFETCH(int, mapHeight);
    ScriptedPrompter prompter;
    frmInitialize dialog(prompter);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Initialize Map"));
    dialog.show();
    dialog.txtWidth->setText(width);
    dialog.txtHeight->setText(height);
    dialog.cmdOK->click();
    if (mapWidth == 0) {
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompter.lastMessage(),
                 QStringLiteral(
                     "Please enter dimensions greater than or equal to 20 and less than 256."));
        QCOMPARE(prompter.messages.back().icon, MessageIcon::None);
        // A refusal keeps the typed text, so the user can correct it in the dialog that is still
        // open.
        QCOMPARE(dialog.txtWidth->text(), width);
    } else {
        QVERIFY(prompter.messages.empty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(int(dialog.mapWidth()), mapWidth);
        QCOMPARE(int(dialog.mapHeight()), mapHeight);
    }
}

void MainWindowTest::newKeepsRobotAndEmptiesTheRest() {
    Editor e;
    e.setUp().doc.makeNewMap(40, 40);
    // The robot statistics are meant to survive New, while the message and the sprite template set
    // next must vanish.
    e.setUp().doc.RobotStats[qx::RobotStats::Lives] = 7;
    e.setUp().doc.MessageTable.set(3, "hello");
    e.setUp().doc.SpriteTemplates.append({1, 0, 0, false, 0});
    // No unsaved changes are flagged, so New goes straight to the size dialog, and this answer has
    // to be waiting for it.
    answerNewDialog("20", "30");
    e.main->New();
    QCOMPARE(int(e.state.doc.MapWidth), 20);
    QCOMPARE(int(e.state.doc.MapHeight), 30);
    QCOMPARE(e.state.doc.RobotStats[qx::RobotStats::Lives], 7);
    QVERIFY(e.state.doc.MessageTable[3].empty());
    QVERIFY(e.state.doc.SpriteTemplates.empty());
    QCOMPARE(e.state.doc.DirtyFlags, 0);
    QVERIFY(e.main->mnuSave->isEnabled());
    QVERIFY(e.main->mnuView->menuAction()->isEnabled());
    QVERIFY(e.main->mnuOptions->menuAction()->isEnabled());
    // Nothing was edited, so Exit asks nothing.
    e.main->Exit();
    QVERIFY(e.prompter.messages.empty());
    QCOMPARE(e.quits, 1);
}

void MainWindowTest::newCancelEndsTheProgram() {
    Editor e;
    answerNewDialog("", "", false);
    e.main->New();
    // Cancelling the first size dialog leaves no map to work on, so the program is asked to quit.
    QCOMPARE(e.quits, 1);
    QVERIFY(!e.state.doc.hasMap());
}

// The dialog is placed before it is shown, when it has no frame yet; once framed it is
// centred again by its outer size.
void MainWindowTest::newDialogIsCentredByItsOuterSize() {
    ScriptedPrompter prompter;
    frmInitialize dialog(prompter);
    dialog.show();
    // The frame belongs to the window system, so its size is not known until the window is really
    // on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->geometry();
    // The second centring happens while events are processed, so the check is retried for a while.
    // One pixel of tolerance covers the rounding when a size is odd.
    QTRY_VERIFY(qAbs(dialog.frameGeometry().center().y() - screen.center().y()) <= 1);
    QVERIFY(qAbs(dialog.frameGeometry().center().x() - screen.center().x()) <= 1);
}

void MainWindowTest::confirmationBeforeLosingChanges() {
    Editor e;
    e.setUp().doc.makeNewMap(20, 20);
    e.setUp().doc.DirtyFlags = qx::dirty::IconMap | qx::dirty::Sprites | qx::dirty::RobotStatistics;
    // No answer is prepared for the size dialog, so a New that ignored this Cancel would be left
    // waiting in it.
    e.prompter.answers.push_back(MessageAnswer::Cancel);
    e.main->New();
    QCOMPARE(e.prompter.messages.size(), std::size_t{1});
    const AskedMessage& m = e.prompter.messages.front();
    // The changed parts are named one to a line, separated by carriage returns, and the whole text
    // is compared letter for letter.
    QCOMPARE(m.text, QStringLiteral("Changes have been made to the following items:\rIcon map\r"
                                    "Sprites\rRobot statistics\rDo you wish you continue without "
                                    "saving?"));
    QCOMPARE(m.buttons, MessageButtons::OkCancel);
    QCOMPARE(m.icon, MessageIcon::Warning);
    QCOMPARE(m.defaultButton, 1);
    QCOMPARE(m.caption, QStringLiteral("Quarrix PC Map Editor"));
    // Cancel keeps the old map and, unlike cancelling the size dialog at the start, does not end
    // the program.
    QCOMPARE(int(e.state.doc.MapWidth), 20);
    QCOMPARE(e.quits, 0);
}

void MainWindowTest::saveWritesTheMapAndClearsDirtyFlags() {
    Editor e;
    QTemporaryDir dir;
    e.setUp().doc.makeNewMap(20, 20);
    e.setUp().doc.DirtyFlags = qx::dirty::Messages;
    const QString path = dir.filePath(QStringLiteral("new.qxm"));
    e.prompter.files.push_back(path);
    e.main->Save();
    QCOMPARE(e.prompter.fileDialogs.back().title, QStringLiteral("Save Map"));
    // The dialog suggests a default name, but the file goes to the path that the prompter gives
    // back.
    QCOMPARE(e.prompter.fileDialogs.back().fileName, QStringLiteral("QXRKMAP0.qxm"));
    QCOMPARE(e.prompter.fileDialogs.back().filter, QStringLiteral("Quarrix Map|*.qxm"));
    const QByteArray bytes = readFile(path);
    // This is the exact size of an empty 20 by 20 map, so a change to the file format shows up
    // here.
    QCOMPARE(bytes.size(), 2612);
    QVERIFY(bytes.startsWith("QXRK0001TMAP"));
    QCOMPARE(e.state.doc.DirtyFlags, 0);
    QVERIFY(e.prompter.messages.empty());
    QCOMPARE(e.main->dialogFileName(), path);
    // The map is the sole file in the folder: saving leaves no temporary file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"new.qxm"});
}

void MainWindowTest::failedSaveKeepsTheOldFile() {
    Editor e;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.qxm"));
    writeFile(path, "old bytes");
    e.setUp().doc.makeNewMap(20, 20);
    // This message of 40000 characters is what makes the save fail, and the error has to name it
    // by its number.
    e.setUp().doc.MessageTable.set(9, std::string(40000, 'x'));
    e.setUp().doc.DirtyFlags = qx::dirty::Messages;
    e.prompter.files.push_back(path);
    e.main->Save();
    QCOMPARE(readFile(path), QByteArray("old bytes"));
    // The changes are still unsaved, so the flag must stay; otherwise the user could later leave
    // without being asked.
    QCOMPARE(e.state.doc.DirtyFlags, qx::dirty::Messages);
    QVERIFY(e.prompter.lastMessage().contains(QStringLiteral("Message 9")));
    QCOMPARE(e.prompter.messages.back().icon, MessageIcon::None);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.qxm"});

    // A folder that does not exist cannot take the file either.
    e.setUp().doc.MessageTable.set(9, "");
    e.prompter.files.push_back(dir.filePath(QStringLiteral("missing/x.qxm")));
    e.main->Save();
    QVERIFY(e.prompter.lastMessage().contains(QStringLiteral("missing")));
    QCOMPARE(e.state.doc.DirtyFlags, qx::dirty::Messages);
}

void MainWindowTest::cancelledSaveSaysSo() {
    Editor e;
    e.setUp().doc.makeNewMap(20, 20);
    e.setUp().doc.DirtyFlags = qx::dirty::IconMap;
    // With no file queued, the prompter acts like a user who cancels the file dialog. Save reports
    // this, whereas Open stays silent.
    e.main->Save();
    QCOMPARE(e.prompter.lastMessage(), QStringLiteral("Save cancelled."));
    QCOMPARE(e.prompter.messages.back().icon, MessageIcon::None);
    QCOMPARE(e.state.doc.DirtyFlags, qx::dirty::IconMap);
}

void MainWindowTest::openBadFileChangesNothing() {
    Editor e;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.qxm"));
    // These are the letters that a saved map starts with, except that the first four are in lower
    // case.
    writeFile(path, "qxrk0001TMAP");
    e.setUp().doc.makeNewMap(25, 25);
    e.setUp().doc.SpriteTemplates.append({1, 0, 0, false, 0});
    // A full copy of the document lets one comparison show that nothing at all was changed by the
    // failed load.
    const qx::MapDocument before = e.state.doc;
    e.prompter.files.push_back(path);
    e.main->Open();
    QCOMPARE(e.prompter.lastMessage(), QStringLiteral("Not a Quarrix Map"));
    QCOMPARE(e.prompter.messages.back().icon, MessageIcon::Warning);
    QVERIFY(e.state.doc == before);
    // Save was disabled before, since setUp() does not touch the menus, and a failed Open must not
    // enable it.
    QVERIFY(!e.main->mnuSave->isEnabled());
    QCOMPARE(e.prompter.fileDialogs.back().title, QStringLiteral("Open Map"));
}

void MainWindowTest::openRefusesWhatIsNotAFile() {
    Editor e;
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.qxm"));
    // Opening a pipe for reading normally waits until someone opens it for writing, which would
    // freeze the editor.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0666) == 0);
    const QString folder = dir.filePath(QStringLiteral("folder.qxm"));
    QVERIFY(QDir().mkdir(folder));
    // Should Open wait for a writer on the pipe, this one comes after a while, so that the
    // test fails instead of hanging.
    const std::jthread writer([pipe](std::stop_token stop) {
        // The thread waits until it is told to stop or ten seconds have passed. At the end of the
        // test its destructor requests the stop and joins it, before the temporary folder is
        // removed.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // With O_NONBLOCK, opening for writing fails at once when nobody is reading, so the helper
        // itself cannot hang. If Open is waiting on the pipe, this call releases it.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    e.setUp().doc.makeNewMap(25, 25);
    const qx::MapDocument before = e.state.doc;
    // Each kind of path gets its own wording. The device never runs out of bytes, so reading it to
    // the end would not finish.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("it is a device, not a file")},
        {folder, QStringLiteral("it is a folder, not a file")},
        {pipe, QStringLiteral("it is a pipe (FIFO), not a file")},
    };
    for (const auto& [path, text] : cases) {
        e.prompter.files.push_back(path);
        e.main->Open();
        QCOMPARE(e.prompter.lastMessage(),
                 QStringLiteral("Cannot open \"%1\": %2").arg(path, text));
        QCOMPARE(e.prompter.messages.back().icon, MessageIcon::Warning);
        QVERIFY(e.state.doc == before);
    }
}

void MainWindowTest::openCancelledShowsNothing() {
    Editor e;
    e.main->Open();
    QVERIFY(e.prompter.messages.empty());
    QVERIFY(!e.state.doc.hasMap());
}

void MainWindowTest::openAfterSaveRestoresTheMap() {
    Editor e;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.qxm"));
    e.setUp().doc.makeNewMap(30, 22);
    e.setUp().doc.IconMap(4, 5) = 77;
    e.setUp().doc.MessageTable.set(3, "Find the key");
    e.prompter.files.push_back(path);
    e.main->Save();
    const qx::MapDocument saved = e.state.doc;
    // A different map takes the place of the saved one, so the equality below can come only from
    // the file.
    e.setUp().doc.makeNewMap(20, 20);
    e.prompter.files.push_back(path);
    e.main->Open();
    QVERIFY(e.prompter.messages.empty());
    QVERIFY(e.state.doc == saved);
    // Open suggests the path that was last used for saving.
    QCOMPARE(e.prompter.fileDialogs.back().fileName, path);
    QVERIFY(e.main->mnuSave->isEnabled());
}

void MainWindowTest::initViewPlacesTheWindowsAgain() {
    Editor e;
    e.main->resize(1200, 900);
    e.main->show();
    e.setUp().doc.makeNewMap(20, 20);
    e.main->InitView();
    QMdiSubWindow* blocks = e.main->frameOf(&e.main->blocks());
    QMdiSubWindow* shapes = e.main->frameOf(&e.main->shapes());
    QVERIFY(blocks && shapes);
    // Moving one window out of place first shows that the second InitView() really restores the
    // layout.
    shapes->move(300, 300);
    e.main->InitView();
    // The blocks window sits in the corner with the map view below it. Shapes stands to the right
    // of blocks, with functions and then sprites stacked beneath.
    QCOMPARE(blocks->pos(), QPoint(0, 0));
    QCOMPARE(shapes->pos(), QPoint(blocks->width(), 0));
    QMdiSubWindow* map = e.main->frameOf(&e.main->mapEdit());
    QCOMPARE(map->pos(), QPoint(0, blocks->height()));
    QMdiSubWindow* functions = e.main->frameOf(&e.main->functions());
    QCOMPARE(functions->pos(), QPoint(shapes->x(), shapes->height()));
    QMdiSubWindow* sprites = e.main->frameOf(&e.main->sprites());
    QCOMPARE(sprites->pos(), QPoint(shapes->x(), functions->y() + functions->height()));
    for (QMdiSubWindow* frame : {blocks, shapes, map, functions, sprites})
        QVERIFY(frame->isVisible());
}

void MainWindowTest::initViewKeepsTheMapViewsSize_data() {
    QTest::addColumn<bool>("open"); // the second map comes from Open, else from New
    QTest::addColumn<bool>("maximized");
    QTest::newRow("New, enlarged") << false << false;
    QTest::newRow("New, maximized") << false << true;
    QTest::newRow("Open, enlarged") << true << false;
    QTest::newRow("Open, maximized") << true << true;
}

// A second New or Open puts the windows back in place but leaves the map view's size to
// the user; only the first map shows the view at its designed size.
void MainWindowTest::initViewKeepsTheMapViewsSize() {
    QFETCH(bool, open);
    QFETCH(bool, maximized);
    Editor e;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("second.qxm"));
    e.main->resize(1200, 900);
    e.main->show();
    // This saved map is the second one in the Open rows. Its size differs from the 100 by 100
    // first map, so the width shows that it was loaded.
    e.setUp().doc.makeNewMap(120, 90);
    e.prompter.files.push_back(path);
    e.main->Save();

    answerNewDialog("100", "100");
    e.main->New();
    QMdiSubWindow* map = e.main->frameOf(&e.main->mapEdit());
    // The first New shows the map view at its designed size, which is the starting point for the
    // user's own change.
    QCOMPARE(map->size(), QSize(312, 216));
    map->move(40, 300);
    if (maximized)
        map->showMaximized();
    else
        map->resize(640, 420);
    // The size is read back rather than assumed, because a maximized window takes its size from
    // the workspace.
    const QSize chosen = map->size();
    const int viewWidth = e.state.ViewWidth;

    if (open) {
        e.prompter.files.push_back(path);
        e.main->Open();
        QCOMPARE(int(e.state.doc.MapWidth), 120);
    } else {
        answerNewDialog("200", "150");
        e.main->New();
        QCOMPARE(int(e.state.doc.MapWidth), 200);
    }
    QCOMPARE(map->isMaximized(), maximized);
    QCOMPARE(map->size(), chosen);
    QCOMPARE(int(e.state.ViewWidth), viewWidth);
    QVERIFY(map->isVisible());
    // The position is restored although the size is not: the view was moved to (40, 300) and must
    // return to its place below the blocks window. A maximized view has no such place to compare.
    if (!maximized)
        QCOMPARE(map->pos(), QPoint(0, e.main->frameOf(&e.main->blocks())->height()));
}

void MainWindowTest::viewMenuKeepsAMaximizedMapView_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("Icons") << "mnuViewIcons";
    QTest::newRow("Shapes") << "mnuViewShapes";
    QTest::newRow("Functions") << "mnuViewFunctions";
}

void MainWindowTest::viewMenuKeepsAMaximizedMapView() {
    QFETCH(QString, item);
    Editor e;
    e.main->resize(1200, 900);
    e.main->show();
    e.setUp().doc.makeNewMap(100, 100);
    e.main->InitView();
    QMdiSubWindow* map = e.main->frameOf(&e.main->mapEdit());
    map->showMaximized();
    // The map view has to be the active window, because QMdiArea by default passes the maximized
    // state on to the next window that is activated. The test shows that the palette does not
    // inherit it.
    e.main->workspace()->setActiveSubWindow(map);
    const QSize maximizedSize = map->size();

    e.main->findChild<QAction*>(item)->trigger();
    // The cast gives the branches of the conditional a common pointer type, since the palettes are
    // different classes.
    QWidget* palette = item == QLatin1String("mnuViewIcons") ? &e.main->blocks()
                       : item == QLatin1String("mnuViewShapes")
                           ? static_cast<QWidget*>(&e.main->shapes())
                           : &e.main->functions();
    QMdiSubWindow* paletteFrame = e.main->frameOf(palette);
    QVERIFY(map->isMaximized());
    QCOMPARE(map->size(), maximizedSize);
    QVERIFY(!paletteFrame->isMaximized());
    QCOMPARE(paletteFrame->size(), paletteFrame->sizeHint());
    QVERIFY(paletteFrame->isVisible());
    // The palette stands in front of the map view.
    const QList<QMdiSubWindow*> order = e.main->workspace()->subWindowList(QMdiArea::StackingOrder);
    // The stacking order runs from the back to the front, so a higher index means nearer to the
    // user.
    QVERIFY(order.indexOf(paletteFrame) > order.indexOf(map));
}

void MainWindowTest::exitAsksAndEnds() {
    Editor e;
    e.setUp().doc.makeNewMap(20, 20);
    e.setUp().doc.DirtyFlags = qx::dirty::Functions;
    // Cancel must stop the exit, and the same question is asked again on the second try, where Ok
    // lets the program quit once.
    e.prompter.answers.push_back(MessageAnswer::Cancel);
    e.main->Exit();
    QCOMPARE(e.quits, 0);
    e.prompter.answers.push_back(MessageAnswer::Ok);
    e.main->Exit();
    QCOMPARE(e.quits, 1);
    QCOMPARE(e.prompter.messages.size(), std::size_t{2});
}

void MainWindowTest::aboutBox() {
    frmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
    QCOMPARE(about.lblAppName->text(), QStringLiteral("Quarrix PC Map Editor"));
    // The help's technical support topic is checked for the same version words.
    QCOMPARE(about.lblAppVersion->text(), QStringLiteral("Version 1.1 Release 0"));
    QVERIFY(about.lblAuthor->text().startsWith(QStringLiteral("Written by ")));
    QVERIFY(about.lblAuthor->font().bold());
    QVERIFY(about.lblAppName->font().bold() && about.lblAppName->font().italic());
    QCOMPARE(about.lblLegal->text(),
             QStringLiteral("See help contents (press F1) for legal information."));
    QVERIFY(about.cmdOK->isDefault());
    about.show();
    // Escape closes the box, in addition to the OK button that is its default.
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());
}

namespace {

// Drops a file from a file manager onto the main window.
void dropFile(frmMain& main, const QString& path) {
    // The events keep just a pointer to this object, so it has to live until both have been
    // handled.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() returns after the window has handled the event, so callers can check the result
    // at once. The drop is sent even if the window refuses the enter event, which means the window
    // has to refuse the drop itself.
    QApplication::sendEvent(&main, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &drop);
}

} // namespace

void MainWindowTest::droppedFileOpensLikeOpen() {
    Editor e;
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.qxm"));
    e.setUp().doc.makeNewMap(33, 21);
    e.setUp().doc.MessageTable.set(1, "dropped");
    e.prompter.files.push_back(good);
    e.main->Save();
    // A smaller map with a flagged change takes over, so the width tells which map is loaded: 20
    // after Cancel and 33 after Ok.
    e.setUp().doc.makeNewMap(20, 20);
    e.setUp().doc.DirtyFlags = qx::dirty::IconMap;

    // Unsaved changes are asked about first; Cancel keeps everything.
    e.prompter.answers.push_back(MessageAnswer::Cancel);
    dropFile(*e.main, good);
    QCOMPARE(int(e.state.doc.MapWidth), 20);

    e.prompter.answers.push_back(MessageAnswer::Ok);
    dropFile(*e.main, good);
    QCOMPARE(int(e.state.doc.MapWidth), 33);
    QCOMPARE(std::string(e.state.doc.MessageTable[1]), std::string("dropped"));
    // A dropped file becomes the current file name, just as if it had been chosen in the Open
    // dialog.
    QCOMPARE(e.main->dialogFileName(), good);
    QVERIFY(e.main->mnuSave->isEnabled());

    const QString bad = dir.filePath(QStringLiteral("bad.qxm"));
    writeFile(bad, "not a map");
    // The copy is taken after the good file was loaded, so the bad drop is checked against that
    // map.
    const qx::MapDocument before = e.state.doc;
    dropFile(*e.main, bad);
    QCOMPARE(e.prompter.lastMessage(), QStringLiteral("Not a Quarrix Map"));
    QCOMPARE(e.prompter.messages.back().icon, MessageIcon::Warning);
    QVERIFY(e.state.doc == before);
}

void MainWindowTest::dropRefusedWhilePlacingAPath() {
    Editor e;
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.qxm"));
    e.setUp().doc.makeNewMap(33, 21);
    e.prompter.files.push_back(good);
    e.main->Save();
    e.setUp().doc.makeNewMap(20, 20);
    e.main->InitView();
    e.main->EnableStuff(false); // what the sprite tool does while a path is open
    dropFile(*e.main, good);
    QCOMPARE(int(e.state.doc.MapWidth), 20);
    // The drop is ignored without a message.
    QVERIFY(e.prompter.messages.empty());
    // The same drop then succeeds, which proves that the disabled state and not the file was the
    // reason for the refusal.
    e.main->EnableStuff(true);
    dropFile(*e.main, good);
    QCOMPARE(int(e.state.doc.MapWidth), 33);
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
