#include "app/editordocument.h"
#include "document/commands/addpathnodecommand.h"
#include "document/commands/addtemplatecommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/dirtyflags.h"
#include "support/teststate.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

class tst_EditorDocument : public QObject {
    Q_OBJECT

private slots:
    void announcesTheBlocksOfAStrokeAndItsUndo() {
        EditorDocument document;
        setUpNewMap(document, 20, 20);
        const qx::Qxrked& state = document.state();
        QSignalSpy blocks(&document, &EditorDocument::blocksChanged);
        QSignalSpy dirty(&document, &EditorDocument::dirtyFlagsChanged);
        for (int x = 2; x < 6; ++x)
            document.push(std::make_unique<qx::PaintBlocksCommand>(x, 3, qx::Block{9, 0, 0, 0, 0},
                                                                   qx::dirty::IconMap));
        document.endStep();
        QCOMPARE(blocks.count(), 4);
        QCOMPARE(blocks.last().at(0).toRect(), QRect(5, 3, 1, 1));
        QCOMPARE(dirty.count(), 1);

        document.undo();
        QCOMPARE(blocks.last().at(0).toRect(), QRect(2, 3, 4, 1));
        QCOMPARE(state.doc.block(4, 3).icon, 0);
        QCOMPARE(dirty.last().at(0).value<std::uint16_t>(), std::uint16_t{0});
        QVERIFY(!document.canUndo());
        QVERIFY(document.canRedo());
    }

    void announcesAPathOpenedAndClosed() {
        EditorDocument document;
        setUpNewMap(document, 20, 20);
        const qx::Qxrked& state = document.state();
        QSignalSpy placing(&document, &EditorDocument::pathPlacementChanged);
        qx::SpriteRecord platform;
        platform.Kind = 2;
        document.push(std::make_unique<qx::AddTemplateCommand>(platform, true));
        document.endStep();
        QCOMPARE(placing.count(), 1);
        QCOMPARE(placing.last().at(0).toBool(), true);
        document.push(std::make_unique<qx::AddPathNodeCommand>(0, qx::PathNode{16, 0}, true));
        QCOMPARE(placing.last().at(0).toBool(), false);
        document.undo();
        QCOMPARE(placing.last().at(0).toBool(), true);
        document.undo();
        QCOMPARE(placing.last().at(0).toBool(), false);
        QVERIFY(state.doc.SpriteTemplates.empty());
    }

    void replacedClearsTheHistoryAndTheFlags() {
        EditorDocument document;
        setUpNewMap(document, 20, 20);
        const qx::Qxrked& state = document.state();
        document.push(std::make_unique<qx::PaintBlocksCommand>(0, 0, qx::Block{9, 0, 0, 0, 0},
                                                               qx::dirty::IconMap));
        QSignalSpy replaced(&document, &EditorDocument::documentReplaced);
        document.replaceMap(qx::MapDocument{}, QStringLiteral("/maps/new.qxm"));
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(state.doc.DirtyFlags, 0);
        QVERIFY(!document.canUndo());
    }
};

QTEST_MAIN(tst_EditorDocument)
#include "tst_editordocument.moc"
