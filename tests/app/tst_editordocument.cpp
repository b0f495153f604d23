#include "document/commands/addpathnodecommand.h"
#include "document/commands/addtemplatecommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/dirtyflags.h"
#include "editor/editordocument.h"
#include "support/teststate.h"

#include <QSignalSpy>
#include <QTest>
#include <array>
#include <memory>

class tst_EditorDocument : public QObject {
    Q_OBJECT

private slots:
    void reportsTheBlocksOfAStrokeAndItsUndo() {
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

    void reportsAPathOpenedAndClosed() {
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

    void replaceMapClearsTheHistoryAndTheFlags() {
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

    // New and Open hand the document its map and the file it is kept in.
    void replaceMapKeepsTheMapAndItsPath() {
        EditorDocument document;
        QCOMPARE(document.mapPath(), QString());
        qx::MapDocument map;
        map.makeNewMap(30, 21);
        map.IconMap(29, 20) = 77;
        const qx::MapDocument given = map;
        document.replaceMap(std::move(map), QStringLiteral("/maps/level one.qxm"));
        QVERIFY(document.map() == given);
        QCOMPARE(document.mapPath(), QStringLiteral("/maps/level one.qxm"));
        document.setMapPath(QStringLiteral("/maps/saved.qxm")); // Save As
        QVERIFY(document.map() == given);
        QCOMPARE(document.mapPath(), QStringLiteral("/maps/saved.qxm"));
    }

    // The editing state is no step of the history and changes no part of the map; only the
    // tool asks for the new layer to be shown.
    void editingStateSettersReportOnlyTheTool() {
        EditorDocument document;
        setUpNewMap(document, 20, 20);
        const qx::Qxrked& state = document.state();
        QSignalSpy tool(&document, &EditorDocument::toolChanged);
        QSignalSpy mode(&document, &EditorDocument::toolModeChanged);
        QSignalSpy dirty(&document, &EditorDocument::dirtyFlagsChanged);
        QSignalSpy undo(&document, &EditorDocument::undoStateChanged);
        std::array<std::uint8_t, 160> shapes{};
        shapes[24] = 5;

        document.setCurrentItem(17);
        document.setFunctionCode(qx::FunctionCode{112, 3, 9});
        document.setOption(&qx::EditOptions::actOnFire, true);
        document.setOption(&qx::EditOptions::iconRemain, false);
        document.setViewSize(12, 9);
        document.setDefaultShapes(shapes);
        QCOMPARE(int(state.CurrentItem), 17);
        QVERIFY(state.CurrentFunctionCode == (qx::FunctionCode{112, 3, 9}));
        QVERIFY(state.options.actOnFire && !state.options.iconRemain);
        QCOMPARE(int(state.ViewWidth), 12);
        QCOMPARE(int(state.ViewHeight), 9);
        QCOMPARE(int(state.DefaultShapes[24]), 5);
        QCOMPARE(tool.count() + mode.count() + dirty.count() + undo.count(), 0);

        document.setTool(qx::Tool::Shapes);
        document.setTool(qx::Tool::Shapes);
        QCOMPARE(int(state.ToolMode), int(qx::tool::Shapes));
        QCOMPARE(mode.count(), 2); // a repaint each time, as the View menu asks
        QCOMPARE(tool.count() + dirty.count() + undo.count(), 0);
        QVERIFY(!document.canUndo());
        QCOMPARE(state.doc.DirtyFlags, 0);
    }

    // The function tool's pick-up takes the block's code and its event marks.
    void pickUpTakesTheFunctionAndItsMarks() {
        EditorDocument document;
        setUpNewMap(document, 20, 20);
        TestState::of(document).doc.block(4, 5) = qx::Block{0, 32, 121, 3, 9};
        document.setTool(qx::Tool::Functions);
        document.pickUp({4, 5});
        const qx::Qxrked& state = document.state();
        QVERIFY(state.CurrentFunctionCode == (qx::FunctionCode{121, 3, 9}));
        QCOMPARE(int(state.CurrentItem), 13);
        const qx::EditOptions& o = state.options;
        QVERIFY(o.actOnDown && o.iconRemain && !o.functionRemain && !o.actAutomatically &&
                o.actOnFire);
        QVERIFY(!document.canUndo());
    }

    // Both fills take a shape item beyond the eight shapes as shape 0, and keep it so.
    void fillsResetTheShapeItemFirst() {
        EditorDocument document;
        setUpNewMap(document, 20, 20);
        for (qx::Block& block : TestState::of(document).doc.blocks)
            block.AttributeByte = 2 * 3;
        document.setTool(qx::Tool::Shapes);
        const qx::Qxrked& state = document.state();

        document.setCurrentItem(9);
        auto rectangle = document.rectangleFill({2, 2, 6, 5});
        QCOMPARE(int(state.CurrentItem), 0);
        QVERIFY(rectangle);
        QCOMPARE(rectangle->blockCount(), std::size_t{12});
        document.push(std::move(rectangle));
        QCOMPARE(int(state.doc.block(5, 4).shape()), 0);
        QCOMPARE(int(state.doc.block(6, 4).shape()), 3);

        document.setCurrentItem(200);
        const auto area = document.floodFill({0, 0});
        QCOMPARE(int(state.CurrentItem), 0);
        QVERIFY(area);
        QCOMPARE(area->blockCount(), std::size_t{20 * 20 - 12});
        QCOMPARE(state.doc.block(0, 0).shape(), 3); // not written before it is pushed
    }
};

QTEST_MAIN(tst_EditorDocument)
#include "tst_editordocument.moc"
