#include "app/editordocument.h"
#include "app/frmmain.h"
#include "app/recoverykeeper.h"
#include "app/recoveryoffer.h"
#include "app/recoverystore.h"
#include "document/atomicfile.h"
#include "document/commands/addpathnodecommand.h"
#include "document/commands/addtemplatecommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/commands/setmessagecommand.h"
#include "document/dirtyflags.h"
#include "document/mapfile.h"
#include "document/recoveryrecord.h"
#include "support/scriptedprompter.h"
#include "support/teststate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    std::unique_ptr<QTemporaryDir> stateHome;
    EditorDocument document_;
    const qx::Qxrked& state = document_.state();
    ScriptedPrompter prompter;
};

QTEST_MAIN(tst_Recovery)
#include "tst_recovery.moc"
