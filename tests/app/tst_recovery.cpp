#include "app/frmmain.h"
#include "app/recoverykeeper.h"
#include "app/recoveryoffer.h"
#include "app/recoverystore.h"
#include "base/atomicfile.h"
#include "base/processstatus.h"
#include "document/commands/addpathnodecommand.h"
#include "document/commands/addtemplatecommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/commands/setmessagecommand.h"
#include "document/dirtyflags.h"
#include "document/mapfile.h"
#include "document/recoveryrecord.h"
#include "editor/editordocument.h"
#include "support/scriptedprompter.h"
#include "support/teststate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
}

QByteArray mapBytes(const qx::MapDocument& map) {
    const auto bytes = qx::writeMapFile(map);
    return QByteArray(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<qsizetype>(bytes->size()));
}

qx::RecoveryRecord recordOf(const QString& sidePath) {
    const auto record = qx::parseRecoveryRecord(readFile(sidePath).toStdString());
    return record.ok() ? *record : qx::RecoveryRecord{};
}

bool exists(const recovery::CopyFiles& files) {
    return QFileInfo::exists(files.map) || QFileInfo::exists(files.side);
}

void paint(EditorDocument& document, int x, std::uint8_t icon) {
    document.push(std::make_unique<qx::PaintBlocksCommand>(x, 1, qx::Block{icon, 0, 0, 0, 0},
                                                           qx::dirty::IconMap));
    document.endStep();
}

// A pid that no process has: a child's, once it has ended and been reaped.
qint64 gonePid() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A child process that only waits, killed and reaped when it goes.
class WaitingChild {
public:
    WaitingChild() : pid_(::fork()) {
        if (pid_ == 0)
            for (;;)
                ::pause();
    }
    ~WaitingChild() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;

    pid_t pid() const { return pid_; }
    char state() const {
        const auto status = qx::processStatus(pid_);
        return status ? status->state : '?';
    }

private:
    pid_t pid_;
};

// Leaves a copy as an editor killed at `writtenAt` would.
recovery::CopyFiles leaveCopy(const QByteArray& map, const qx::RecoveryRecord& record) {
    QDir().mkpath(recovery::folder());
    recovery::ProcessIdentity writer{record.pid, record.processStart, record.bootId};
    const recovery::CopyFiles files = recovery::filesFor(writer);
    const auto save = [](const QString& path, const QByteArray& bytes) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        return qx::saveFileAtomically(QFile::encodeName(path).toStdString(),
                                      {data, static_cast<std::size_t>(bytes.size())})
            .ok();
    };
    if (!save(files.map, map) ||
        !save(files.side, QByteArray::fromStdString(qx::formatRecoveryRecord(record))))
        qWarning("cannot leave a copy");
    return files;
}

qx::RecoveryRecord goneRecord(std::optional<std::string> path, std::uint16_t flags,
                              qint64 writtenAt = 1'800'000'000) {
    const recovery::ProcessIdentity me = recovery::thisProcess();
    qx::RecoveryRecord r;
    r.mapPath = std::move(path);
    r.writtenAt = writtenAt;
    r.pid = gonePid();
    r.processStart = me.start;
    r.bootId = me.bootId;
    r.dirtyFlags = flags;
    return r;
}

struct Editor {
    ScriptedPrompter prompter;
    std::unique_ptr<frmMain> main = std::make_unique<frmMain>(prompter);
    const qx::Qxrked& state = main->state();
    std::unique_ptr<RecoveryKeeper> keeper =
        std::make_unique<RecoveryKeeper>(main->document(), prompter);

    Editor() {
        main->setQuitHandler([] {});
    }
};

} // namespace

class tst_Recovery : public QObject {
    Q_OBJECT

private slots:
    void init() {
        stateHome = std::make_unique<QTemporaryDir>();
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome->path()));
        // Each test starts from a new map, without history, and no file.
        qx::MapDocument map;
        map.makeNewMap(20, 20);
        document_.replaceMap(std::move(map), QString());
        prompter.messages.clear();
        prompter.answers.clear();
    }

    void theFolderIsUnderTheStateHome() {
        QCOMPARE(recovery::folder(),
                 stateHome->path() + QStringLiteral("/quarrix-mapeditor/recovery"));
        qputenv("XDG_STATE_HOME", "relative/state");
        QCOMPARE(recovery::folder(),
                 QDir::homePath() + QStringLiteral("/.local/state/quarrix-mapeditor/recovery"));
    }

    void aCopyIsWrittenAfterAPauseAndRemovedWhenClean() {
        EditorDocument& document = document_;
        document.setMapPath(QStringLiteral("/maps/one.qxm"));
        RecoveryKeeper keeper(document, prompter);
        keeper.setIntervals(100, 10000);
        paint(document, 3, 9);
        QVERIFY(!exists(keeper.files())); // not before the pause
        QTRY_VERIFY(QFileInfo::exists(keeper.files().side));
        QVERIFY(keeper.flush());
        QCOMPARE(readFile(keeper.files().map), mapBytes(state.doc));
        const qx::RecoveryRecord record = recordOf(keeper.files().side);
        QCOMPARE(record.mapPath, std::optional<std::string>("/maps/one.qxm"));
        QCOMPARE(record.pid, qint64(::getpid()));
        QCOMPARE(record.dirtyFlags, qx::dirty::IconMap);
        QVERIFY(recovery::writerIsRunning(record));
        QVERIFY(recovery::leftCopies().empty()); // a running editor's copy is never offered

        document.markClean(); // Save
        QVERIFY(keeper.flush());
        QVERIFY(!exists(keeper.files()));
        QVERIFY(prompter.messages.empty());
    }

    void cleanStatesRemoveTheCopy_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("undo back to the save") << 0;
        QTest::newRow("new or open") << 1;
    }
    void cleanStatesRemoveTheCopy() {
        QFETCH(int, how);
        EditorDocument& document = document_;
        RecoveryKeeper keeper(document, prompter);
        paint(document, 3, 9);
        keeper.writeNow();
        QVERIFY(keeper.flush());
        QVERIFY(exists(keeper.files()));
        QCOMPARE(recordOf(keeper.files().side).mapPath, std::nullopt);
        if (how == 0)
            document.undo();
        else
            reopenMap(document);
        QVERIFY(keeper.flush());
        QVERIFY(!exists(keeper.files()));
        keeper.writeNow(); // nothing to keep
        QVERIFY(keeper.flush());
        QVERIFY(!exists(keeper.files()));
    }

    void theProgramsEndRemovesTheCopy() {
        EditorDocument& document = document_;
        recovery::CopyFiles files;
        {
            RecoveryKeeper keeper(document, prompter);
            paint(document, 3, 9);
            keeper.writeNow();
            QVERIFY(keeper.flush());
            files = keeper.files();
            QVERIFY(exists(files));
        }
        QVERIFY(!exists(files));
    }

    void continuousWorkIsWrittenAtTheLongestInterval() {
        EditorDocument& document = document_;
        RecoveryKeeper keeper(document, prompter);
        keeper.setIntervals(400, 600);
        // An edit every 100 ms never leaves the pause; the longest interval writes anyway.
        for (int i = 0; i < 12 && !QFileInfo::exists(keeper.files().side); ++i) {
            paint(document, i, static_cast<std::uint8_t>(i + 1));
            QTest::qWait(100);
        }
        // The copy is written on the writer's thread, which a loaded machine may not have
        // finished yet: what the intervals asked for is done once flush returns.
        keeper.flush();
        QVERIFY(QFileInfo::exists(keeper.files().side));
    }

    void aPathBeingPlacedIsNeverInTheCopy() {
        EditorDocument& document = document_;
        RecoveryKeeper keeper(document, prompter);
        keeper.setIntervals(50, 10000);
        paint(document, 3, 9);
        const QByteArray beforePath = mapBytes(state.doc);
        qx::SpriteRecord platform;
        platform.Kind = 2;
        // The path opens while the write after the paint still waits: it is written at
        // once, as it was before the path began.
        document.push(std::make_unique<qx::AddTemplateCommand>(platform, true));
        document.endStep();
        QVERIFY(keeper.flush());
        QCOMPARE(readFile(keeper.files().map), beforePath);
        QCOMPARE(recordOf(keeper.files().side).dirtyFlags, qx::dirty::IconMap);

        document.push(std::make_unique<qx::AddPathNodeCommand>(0, qx::PathNode{16, 0}, false));
        document.endStep();
        keeper.writeNow();
        QTest::qWait(200);
        QVERIFY(keeper.flush());
        QCOMPARE(readFile(keeper.files().map), beforePath);

        document.push(std::make_unique<qx::AddPathNodeCommand>(0, qx::PathNode{32, 0}, true));
        document.endStep();
        QTRY_COMPARE(readFile(keeper.files().map), mapBytes(state.doc));
        QVERIFY(keeper.flush());
        QCOMPARE(recordOf(keeper.files().side).dirtyFlags, qx::dirty::IconMap | qx::dirty::Sprites);
    }

    void twoKeepersKeepTheirOwnCopies() {
        const recovery::ProcessIdentity me = recovery::thisProcess();
        recovery::ProcessIdentity other = me;
        other.pid += 1;
        QVERIFY(recovery::filesFor(me).map != recovery::filesFor(other).map);
        other = me;
        other.start += 1; // the same pid, later
        QVERIFY(recovery::filesFor(me).map != recovery::filesFor(other).map);

        EditorDocument& documentA = document_;
        EditorDocument documentB;
        setUpNewMap(documentB, 10, 10);
        const qx::Qxrked& second = documentB.state();
        RecoveryKeeper a(documentA, prompter, QStringLiteral("a"));
        auto b = std::make_unique<RecoveryKeeper>(documentB, prompter, QStringLiteral("b"));
        QVERIFY(a.files().map != b->files().map);
        paint(documentA, 1, 5);
        paint(documentB, 2, 6);
        a.writeNow();
        b->writeNow();
        QVERIFY(a.flush() && b->flush());
        QCOMPARE(readFile(a.files().map), mapBytes(state.doc));
        QCOMPARE(readFile(b->files().map), mapBytes(second.doc));
        b.reset();
        QVERIFY(a.flush());
        QCOMPARE(readFile(a.files().map), mapBytes(state.doc));
    }

    void theFolderAndTheCopiesAreTheUsersAlone() {
        // State, as the XDG rules have it: folders made 0700, files 0600, whatever the umask.
        const mode_t umask = ::umask(022);
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome->filePath(QStringLiteral("state"))));
        EditorDocument& document = document_;
        RecoveryKeeper keeper(document, prompter);
        paint(document, 3, 9);
        keeper.writeNow();
        QVERIFY(keeper.flush());
        ::umask(umask);
        const auto mode = [](const QString& path) {
            struct stat st {};
            ::stat(QFile::encodeName(path).constData(), &st);
            return st.st_mode & 07777;
        };
        for (const QString& folder :
             {QStringLiteral("state"), QStringLiteral("state/quarrix-mapeditor"),
              QStringLiteral("state/quarrix-mapeditor/recovery")})
            QCOMPARE(mode(stateHome->filePath(folder)), mode_t(0700));
        QCOMPARE(mode(keeper.files().map), mode_t(0600));
        QCOMPARE(mode(keeper.files().side), mode_t(0600));
        // Written again, they stay so.
        paint(document, 4, 9);
        keeper.writeNow();
        QVERIFY(keeper.flush());
        QCOMPARE(mode(keeper.files().map), mode_t(0600));
        QCOMPARE(mode(keeper.files().side), mode_t(0600));
    }

    void aSideFileNeverTellsOfAnotherMapCopy() {
        EditorDocument& document = document_;
        RecoveryKeeper keeper(document, prompter);
        paint(document, 3, 9);
        keeper.writeNow();
        QVERIFY(keeper.flush());
        QVERIFY(QFileInfo::exists(keeper.files().side));
        // The next map copy cannot replace this one: a folder has taken its place.
        QVERIFY(QFile::remove(keeper.files().map));
        QVERIFY(QDir().mkdir(keeper.files().map));
        paint(document, 4, 9);
        keeper.writeNow();
        QVERIFY(!keeper.flush());
        QVERIFY(!QFileInfo::exists(keeper.files().side));
        QVERIFY(QDir().rmdir(keeper.files().map));
    }

    void aFailingWriteIsReportedOnce() {
        // The state folder's place is taken by a file: no folder can be made there.
        QFile blocker(stateHome->filePath(QStringLiteral("quarrix-mapeditor")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        EditorDocument& document = document_;
        RecoveryKeeper keeper(document, prompter);
        for (int i = 0; i < 3; ++i) {
            paint(document, i, 7);
            keeper.writeNow();
            QVERIFY(!keeper.flush());
        }
        QCOMPARE(prompter.messages.size(), std::size_t{1});
        QVERIFY(prompter.lastMessage().startsWith(
            QStringLiteral("The recovery copy of the map could not be written")));
        QCOMPARE(prompter.messages.front().buttons, MessageButtons::Ok);

        // Written again, without a word, once the disk takes it.
        QVERIFY(blocker.remove());
        paint(document, 5, 7);
        keeper.writeNow();
        QVERIFY(keeper.flush());
        QCOMPARE(readFile(keeper.files().map), mapBytes(state.doc));
        QCOMPARE(prompter.messages.size(), std::size_t{1});
    }

    void aLeftCopyIsRecoveredWithYes() {
        qx::MapDocument edited = state.doc;
        edited.block(4, 5).icon = 77;
        edited.MessageTable.set(3, "kept");
        const QByteArray bytes = mapBytes(edited);
        const std::uint16_t flags = qx::dirty::IconMap | qx::dirty::Messages;
        const QString mapPath = stateHome->filePath(QStringLiteral("maps/level one.qxm"));
        const auto record = goneRecord(QFile::encodeName(mapPath).toStdString(), flags);
        const recovery::CopyFiles left = leaveCopy(bytes, record);

        Editor e;
        e.prompter.answers = {MessageAnswer::Yes};
        QVERIFY(recovery::offerLeftCopies(*e.main, *e.keeper));
        QCOMPARE(e.prompter.messages.size(), std::size_t{1});
        QCOMPARE(e.prompter.messages[0].text, recovery::recoverQuestion(mapPath, record.writtenAt));
        QVERIFY(e.prompter.messages[0].text.startsWith(
            QStringLiteral("Unsaved changes to level one.qxm from ")));
        QVERIFY(e.prompter.messages[0].text.endsWith(QStringLiteral(" were found. Recover them?")));
        QCOMPARE(e.prompter.messages[0].buttons, MessageButtons::YesNo);

        QCOMPARE(mapBytes(e.state.doc), bytes);
        QCOMPARE(e.state.doc.DirtyFlags, flags);
        QCOMPARE(e.main->dialogFileName(), mapPath);
        QVERIFY(e.main->mnuSave->isEnabled());
        QVERIFY(!exists(left));
        // The recovered changes are kept by this editor now.
        QVERIFY(e.keeper->flush());
        QCOMPARE(readFile(e.keeper->files().map), bytes);
        QCOMPARE(recordOf(e.keeper->files().side).dirtyFlags, flags);
    }

    void aLeftCopyIsRemovedWithNo() {
        const auto record = goneRecord(std::nullopt, qx::dirty::Sprites);
        qx::MapDocument edited = state.doc;
        edited.block(1, 1).icon = 3;
        const recovery::CopyFiles left = leaveCopy(mapBytes(edited), record);

        Editor e;
        e.prompter.answers = {MessageAnswer::No};
        QVERIFY(!recovery::offerLeftCopies(*e.main, *e.keeper));
        QVERIFY(e.prompter.lastMessage().startsWith(
            QStringLiteral("Unsaved changes to a new map from ")));
        QVERIFY(!exists(left));
        QVERIFY(!e.state.doc.hasMap());
        QCOMPARE(e.state.doc.DirtyFlags, 0);
    }

    void copiesAreOfferedOneAfterAnother() {
        qx::MapDocument older = state.doc;
        older.block(1, 1).icon = 1;
        qx::MapDocument newer = state.doc;
        newer.block(1, 1).icon = 2;
        // Left in the other order than they were written.
        const auto newerFiles =
            leaveCopy(mapBytes(newer), goneRecord(std::string("/maps/b.qxm"), 1, 1'800'000'500));
        const auto olderFiles =
            leaveCopy(mapBytes(older), goneRecord(std::string("/maps/a.qxm"), 1, 1'800'000'000));

        Editor e;
        e.prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
        QVERIFY(recovery::offerLeftCopies(*e.main, *e.keeper));
        QCOMPARE(e.prompter.messages.size(), std::size_t{2});
        QVERIFY(
            e.prompter.messages[0].text.startsWith(QStringLiteral("Unsaved changes to a.qxm ")));
        QVERIFY(
            e.prompter.messages[1].text.startsWith(QStringLiteral("Unsaved changes to b.qxm ")));
        QCOMPARE(mapBytes(e.state.doc), mapBytes(newer));
        QVERIFY(!exists(olderFiles) && !exists(newerFiles));
    }

    void aCopyOfAReusedPidIsOffered() {
        // The pid runs, but it is another process than the one that wrote the copy.
        qx::RecoveryRecord record = goneRecord(std::nullopt, 1);
        record.pid = ::getpid();
        record.processStart += 1;
        leaveCopy(mapBytes(state.doc), record);
        QCOMPARE(recovery::leftCopies().size(), std::size_t{1});
        record.processStart -= 1;
        leaveCopy(mapBytes(state.doc), record); // this very process: still at work
        QCOMPARE(recovery::leftCopies().size(), std::size_t{1});
    }

    void editorsStartedTogetherOfferEachCopyOnce_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("answer");
        QTest::newRow("many copies, No to each") << 30 << QStringLiteral("no");
        QTest::newRow("one copy, Yes") << 1 << QStringLiteral("yes");
    }
    void editorsStartedTogetherOfferEachCopyOnce() {
        QFETCH(int, copies);
        QFETCH(QString, answer);
        for (int i = 0; i < copies; ++i) {
            qx::MapDocument edited = state.doc;
            edited.block(1, 1).icon = static_cast<std::uint8_t>(i + 1);
            leaveCopy(mapBytes(edited),
                      goneRecord("/maps/" + std::to_string(i) + ".qxm", 1, 1'800'000'000 + i));
        }
        // Three editors, each in a process of its own, let go at the same moment.
        std::vector<std::unique_ptr<QProcess>> editors;
        for (int i = 0; i < 3; ++i) {
            editors.push_back(std::make_unique<QProcess>());
            editors.back()->start(QCoreApplication::applicationFilePath(),
                                  {QStringLiteral("--offer-pass"), answer});
        }
        for (const auto& editor : editors)
            QVERIFY(editor->waitForReadyRead(30000) && editor->readLine() == "ready\n");
        for (const auto& editor : editors)
            editor->write("go\n");
        for (const auto& editor : editors)
            QVERIFY(editor->waitForBytesWritten(10000));
        QStringList asked;
        int recovered = 0;
        for (const auto& editor : editors) {
            QVERIFY(editor->waitForFinished(60000));
            QCOMPARE(editor->exitCode(), 0);
            for (const QString& line : QString::fromUtf8(editor->readAllStandardOutput())
                                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (line.startsWith(QStringLiteral("asked ")))
                    asked << line.mid(6);
                recovered += line == QStringLiteral("recovered");
            }
        }
        asked.sort();
        QCOMPARE(asked.size(), copies);
        QCOMPARE(asked.removeDuplicates(), 0);
        QCOMPARE(recovered, answer == QStringLiteral("yes") ? 1 : 0);
        QVERIFY(recovery::leftCopies().empty());
    }

    void aClaimHoldsWhileItsEditorRuns_data() {
        QTest::addColumn<bool>("claimerRuns");
        QTest::addColumn<bool>("sideOnly"); // a side file without its map copy is claimed
        QTest::newRow("claimed by an editor at work") << true << false;
        QTest::newRow("claimed by an editor that has ended") << false << false;
        QTest::newRow("side file claimed by an editor at work") << true << true;
        QTest::newRow("side file claimed by an editor that has ended") << false << true;
    }
    void aClaimHoldsWhileItsEditorRuns() {
        QFETCH(bool, claimerRuns);
        QFETCH(bool, sideOnly);
        const WaitingChild claimer;
        const auto status = qx::processStatus(claimer.pid());
        QVERIFY(status);
        const QString claim = QStringLiteral(".claimed-%1-%2")
                                  .arg(claimerRuns ? qint64(claimer.pid()) : gonePid())
                                  .arg(status->startTicks);
        const recovery::CopyFiles left =
            leaveCopy(mapBytes(state.doc), goneRecord(std::nullopt, qx::dirty::IconMap));
        if (sideOnly)
            QVERIFY(QFile::remove(left.map));
        const QString held = (sideOnly ? left.side : left.map) + claim;
        QVERIFY(QFile::rename(sideOnly ? left.side : left.map, held));

        Editor e;
        e.prompter.answers = {MessageAnswer::No};
        QVERIFY(!recovery::offerLeftCopies(*e.main, *e.keeper));
        if (claimerRuns) {
            QVERIFY(e.prompter.messages.empty());
            QVERIFY(QFileInfo::exists(held));
            QCOMPARE(QFileInfo::exists(left.side), !sideOnly);
            return;
        }
        // Taken over: offered (or, without a map copy, set aside) under its own names.
        QCOMPARE(e.prompter.messages.size(), std::size_t{1});
        if (sideOnly)
            QVERIFY(e.prompter.lastMessage().contains(
                QDir::toNativeSeparators(left.side + ".damaged")));
        else
            QVERIFY(e.prompter.lastMessage().startsWith(QStringLiteral("Unsaved changes to ")));
        QVERIFY(!QFileInfo::exists(held));
        QVERIFY(!exists(left));
        QVERIFY(QDir(recovery::folder())
                    .entryList(QDir::Files)
                    .filter(QStringLiteral(".claimed-"))
                    .isEmpty());
    }

    void aCopyOfAKilledButUnreapedEditorIsOffered() {
        const WaitingChild writer;
        const auto status = qx::processStatus(writer.pid());
        QVERIFY(status);
        qx::RecoveryRecord record = goneRecord(std::nullopt, qx::dirty::IconMap);
        record.pid = writer.pid();
        record.processStart = status->startTicks;
        const recovery::CopyFiles left = leaveCopy(mapBytes(state.doc), record);
        QVERIFY(recovery::leftCopies().empty()); // its editor is at work

        // Killed, not waited for: a zombie until its parent reaps it, and no editor.
        ::kill(writer.pid(), SIGKILL);
        QTRY_COMPARE(writer.state(), 'Z');
        QCOMPARE(recovery::leftCopies().size(), std::size_t{1});
        Editor e;
        e.prompter.answers = {MessageAnswer::No};
        QVERIFY(!recovery::offerLeftCopies(*e.main, *e.keeper));
        QVERIFY(e.prompter.lastMessage().startsWith(QStringLiteral("Unsaved changes to ")));
        QVERIFY(!exists(left));
    }

    void aCopyOfANewerEditorIsLeftAlone() {
        const recovery::CopyFiles left =
            leaveCopy(mapBytes(state.doc), goneRecord(std::nullopt, qx::dirty::IconMap));
        const QByteArray newer = "quarrix-mapeditor recovery 3\nwhat=is new\n";
        {
            QFile side(left.side);
            QVERIFY(side.open(QIODevice::WriteOnly | QIODevice::Truncate));
            side.write(newer);
        }
        // One of a newer editor at work beside this one, named for its process as ours are.
        const recovery::CopyFiles running =
            recovery::filesFor(recovery::thisProcess(), QStringLiteral("newer"));
        QVERIFY(QFile::copy(left.map, running.map) && QFile::copy(left.side, running.side));
        const QByteArray map = readFile(left.map);
        for (int start = 0; start < 2; ++start) {
            Editor e;
            QVERIFY(!recovery::offerLeftCopies(*e.main, *e.keeper));
            QCOMPARE(e.prompter.messages.size(), std::size_t{1}); // no question, one line
            QCOMPARE(e.prompter.messages[0].buttons, MessageButtons::Ok);
            QVERIFY2(e.prompter.lastMessage().contains(QStringLiteral("a newer version")),
                     qPrintable(e.prompter.lastMessage()));
            QVERIFY(e.prompter.lastMessage().contains(QDir::toNativeSeparators(left.map)));
            QCOMPARE(readFile(left.side), newer);
            QCOMPARE(readFile(left.map), map);
            QVERIFY(!QFileInfo::exists(left.map + ".damaged"));
        }
    }

    void aCopyThatDoesNotMatchItsSideFileIsSetAside_data() {
        QTest::addColumn<int>("cut");   // bytes cut off the end
        QTest::addColumn<int>("zeros"); // bytes at the end made 0
        QTest::addColumn<int>("added"); // bytes added at the end
        QTest::newRow("cut short") << 100 << 0 << 0;
        QTest::newRow("cut short by one") << 1 << 0 << 0;
        QTest::newRow("its tail zeroed") << 0 << 100 << 0;
        QTest::newRow("grown") << 0 << 0 << 10;
    }
    void aCopyThatDoesNotMatchItsSideFileIsSetAside() {
        QFETCH(int, cut);
        QFETCH(int, zeros);
        QFETCH(int, added);
        const recovery::CopyFiles left = leftByAKilledEditor();
        QByteArray bytes = readFile(left.map);
        QVERIFY(bytes.size() > 200);
        bytes.chop(cut);
        bytes.replace(bytes.size() - zeros, zeros, QByteArray(zeros, '\0'));
        bytes.append(QByteArray(added, 'x'));
        writeFile(left.map, bytes);

        Editor e;
        QVERIFY(!recovery::offerLeftCopies(*e.main, *e.keeper));
        QCOMPARE(e.prompter.messages.size(), std::size_t{1}); // no question, one report
        QVERIFY2(e.prompter.lastMessage().startsWith(
                     QStringLiteral("A recovery copy could not be read: ")),
                 qPrintable(e.prompter.lastMessage()));
        QVERIFY(e.prompter.lastMessage().contains(QDir::toNativeSeparators(left.map + ".damaged")));
        QCOMPARE(readFile(left.map + ".damaged"), bytes);
        QVERIFY(QFileInfo::exists(left.side + ".damaged"));
        QVERIFY(!exists(left));
        QVERIFY(!e.state.doc.hasMap());
    }

    void aMapCopyWithoutItsSideFileIsOffered() {
        // The editor was killed between the map copy and its side file.
        qx::MapDocument edited = state.doc;
        edited.block(2, 3).icon = 44;
        const recovery::CopyFiles left = leftByAKilledEditor();
        writeFile(left.map, mapBytes(edited));
        QVERIFY(QFile::remove(left.side));
        const QDateTime written = QDateTime::fromSecsSinceEpoch(1'800'000'000);
        {
            QFile map(left.map);
            QVERIFY(map.open(QIODevice::ReadWrite));
            QVERIFY(map.setFileTime(written, QFileDevice::FileModificationTime));
        }
        Editor e;
        const QString newMapName = e.main->dialogFileName();
        e.prompter.answers = {MessageAnswer::Yes};
        QVERIFY(recovery::offerLeftCopies(*e.main, *e.keeper));
        QCOMPARE(e.prompter.messages.size(), std::size_t{1});
        QCOMPARE(e.prompter.messages[0].text,
                 QStringLiteral("Unsaved changes to an unknown map from %1 were found. "
                                "Recover them?")
                     .arg(QLocale().toString(written, QLocale::ShortFormat)));
        QCOMPARE(mapBytes(e.state.doc), mapBytes(edited));
        // Nothing tells what changed or where the map belongs: all of it is unsaved.
        QCOMPARE(e.state.doc.DirtyFlags, std::uint16_t(0x3f));
        QCOMPARE(e.main->dialogFileName(), newMapName);
        QVERIFY(!exists(left));
    }

    void aMapCopyWithoutItsSideFileThatIsCutShortIsSetAside() {
        const recovery::CopyFiles left = leftByAKilledEditor();
        QVERIFY(QFile::remove(left.side));
        QByteArray bytes = readFile(left.map);
        bytes.chop(30);
        writeFile(left.map, bytes);
        Editor e;
        QVERIFY(!recovery::offerLeftCopies(*e.main, *e.keeper));
        QCOMPARE(e.prompter.messages.size(), std::size_t{1});
        QVERIFY(e.prompter.lastMessage().startsWith(
            QStringLiteral("A recovery copy could not be read: ")));
        QVERIFY(e.prompter.lastMessage().contains(QDir::toNativeSeparators(left.map + ".damaged")));
        QVERIFY(QFileInfo::exists(left.map + ".damaged"));
        QVERIFY(!exists(left));
    }

    void aSideFileWithoutItsCopyIsSetAsideByItsOwnName() {
        const recovery::CopyFiles left = leftByAKilledEditor();
        QVERIFY(QFile::remove(left.map));
        Editor e;
        QVERIFY(!recovery::offerLeftCopies(*e.main, *e.keeper));
        QCOMPARE(e.prompter.messages.size(), std::size_t{1});
        QVERIFY2(
            e.prompter.lastMessage().contains(QDir::toNativeSeparators(left.side + ".damaged")),
            qPrintable(e.prompter.lastMessage()));
        QVERIFY(!e.prompter.lastMessage().contains(left.map + ".damaged"));
        QVERIFY(QFileInfo::exists(left.side + ".damaged"));
        QVERIFY(!exists(left));
    }

    void aSideFileOfTheFirstFormatIsStillOffered() {
        qx::MapDocument edited = state.doc;
        edited.block(6, 6).icon = 12;
        const qx::RecoveryRecord gone = goneRecord(std::nullopt, qx::dirty::IconMap);
        const recovery::CopyFiles left = leaveCopy(mapBytes(edited), gone);
        writeFile(left.side, QStringLiteral("quarrix-mapeditor recovery 1\n"
                                            "path=//maps/old%20one.qxm\n"
                                            "written=1800000000\n"
                                            "pid=%1\n"
                                            "start=%2\n"
                                            "boot=%3\n"
                                            "flags=1\n")
                                 .arg(gone.pid)
                                 .arg(gone.processStart)
                                 .arg(QString::fromStdString(gone.bootId))
                                 .toUtf8());
        Editor e;
        e.prompter.answers = {MessageAnswer::Yes};
        QVERIFY(recovery::offerLeftCopies(*e.main, *e.keeper));
        QCOMPARE(e.prompter.messages[0].text,
                 recovery::recoverQuestion(QStringLiteral("/maps/old one.qxm"), 1'800'000'000));
        QCOMPARE(mapBytes(e.state.doc), mapBytes(edited));
        QCOMPARE(e.main->dialogFileName(), QStringLiteral("/maps/old one.qxm"));
        QVERIFY(!exists(left));
    }

    void temporaryFilesOfKilledWritersAreRemovedAtStart() {
        QDir().mkpath(recovery::folder());
        const QString dead =
            QStringLiteral("%1/.%2-1.qxm.quarrix-%2-a1B2c3").arg(recovery::folder()).arg(gonePid());
        const QString atWork = QStringLiteral("%1/.%2-1.qxm.quarrix-%2-a1B2c3")
                                   .arg(recovery::folder())
                                   .arg(::getpid());
        writeFile(dead, "left");
        writeFile(atWork, "at work");
        Editor e;
        QVERIFY(!recovery::offerLeftCopies(*e.main, *e.keeper));
        QVERIFY(e.prompter.messages.empty());
        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(QFileInfo::exists(atWork));
    }

    void aDamagedCopyIsSetAside_data() {
        QTest::addColumn<bool>("damagedSide");
        QTest::newRow("map copy") << false;
        QTest::newRow("side file") << true;
    }
    void aDamagedCopyIsSetAside() {
        QFETCH(bool, damagedSide);
        const recovery::CopyFiles left =
            leaveCopy(damagedSide ? mapBytes(state.doc) : QByteArray("QXRK0101 cut sh"),
                      goneRecord(std::nullopt, 1));
        if (damagedSide) {
            QFile side(left.side);
            QVERIFY(side.open(QIODevice::WriteOnly));
            side.write("not a record\n");
        }
        Editor e;
        QVERIFY(!recovery::offerLeftCopies(*e.main, *e.keeper));
        QCOMPARE(e.prompter.messages.size(), std::size_t{1}); // no question, one report
        QCOMPARE(e.prompter.messages[0].buttons, MessageButtons::Ok);
        QVERIFY(e.prompter.lastMessage().startsWith(
            QStringLiteral("A recovery copy could not be read")));
        QVERIFY(e.prompter.lastMessage().contains(QDir::toNativeSeparators(left.map + ".damaged")));
        QVERIFY(!exists(left));
        QVERIFY(QFileInfo::exists(left.map + ".damaged"));
        QVERIFY(QFileInfo::exists(left.side + ".damaged"));
        QVERIFY(recovery::leftCopies().empty()); // never offered again
    }

private:
    // The copy a keeper of this process writes, left as if its editor had been killed: under
    // the name of a process that has ended, its side file naming that process.
    recovery::CopyFiles leftByAKilledEditor() {
        EditorDocument& document = document_;
        RecoveryKeeper keeper(document, prompter, QStringLiteral("killed"));
        paint(document, 3, 9);
        keeper.writeNow();
        if (!keeper.flush())
            qWarning("cannot write a copy");
        const qx::RecoveryRecord gone = goneRecord(std::nullopt, 0);
        const recovery::CopyFiles files =
            recovery::filesFor({gone.pid, gone.processStart, gone.bootId});
        QByteArray side = readFile(keeper.files().side);
        side.replace("pid=" + QByteArray::number(::getpid()) + "\n",
                     "pid=" + QByteArray::number(gone.pid) + "\n");
        writeFile(files.map, readFile(keeper.files().map));
        writeFile(files.side, side);
        return files;
    }

    std::unique_ptr<QTemporaryDir> stateHome;
    EditorDocument document_;
    const qx::Qxrked& state = document_.state();
    ScriptedPrompter prompter;
};

// One editor's start as a process of its own: it makes its window, says "ready", waits
// for a line on its input and then offers the copies it finds, answering each question
// with `answer`. It prints each question and whether it recovered a copy.
int offerPass(MessageAnswer answer) {
    Editor e;
    e.prompter.answers.assign(1000, answer);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    const bool recovered = recovery::offerLeftCopies(*e.main, *e.keeper);
    for (const AskedMessage& asked : e.prompter.messages)
        std::printf("asked %s\n", qPrintable(asked.text));
    std::printf("%s\n", recovered ? "recovered" : "none");
    return 0;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--offer-pass") == 0)
        return offerPass(std::strcmp(argv[2], "yes") == 0 ? MessageAnswer::Yes : MessageAnswer::No);
    tst_Recovery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
