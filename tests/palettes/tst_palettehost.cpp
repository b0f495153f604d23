// The palettes need no main window: a document and a WorkspaceHost are all they use. A
// host that only records what it is asked shows what a palette asks of its host, and
// that every pick reaches the tool bar through the document.

#include "document/functioncatalogue.h"
#include "document/qxrked.h"
#include "editor/editordocument.h"
#include "editor/positionlabel.h"
#include "editor/workspacehost.h"
#include "palettes/frmblocks.h"
#include "palettes/frmfunctions.h"
#include "palettes/frmshapes.h"
#include "palettes/frmsprites.h"
#include "palettes/palettenames.h"
#include "palettes/picturecell.h"
#include "palettes/toolindicator.h"
#include "palettetestsupport.h"
#include "support/currenttool.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A host with a tool bar of its own and a record of the dialogs it was asked to open.
class RecordingHost : public WorkspaceHost {
public:
    explicit RecordingHost(EditorDocument& document) : document_(document) {
        indicator_.follow(document);
    }

    ToolIndicator& toolIndicator() override { return indicator_; }
    void showCurrentTool() override { indicator_.showCurrentTool(); }
    void followCurrentTool() override { indicator_.followCurrentTool(); }
    void showPosition(const QString& position) override { indicator_.setPosition(position); }
    void showHint(const QString& hint) override { indicator_.showHint(hint); }
    void syncOptionChecks() override {}
    frmBlocks& blocks() {
        if (!blocks_)
            blocks_ = std::make_unique<frmBlocks>(document_, *this);
        return *blocks_;
    }
    void showParameters(int blockCancel, int modeCancel) override {
        parameterRequests.emplace_back(blockCancel, modeCancel);
    }

    std::vector<std::pair<int, int>> parameterRequests;

private:
    EditorDocument& document_;
    ToolIndicator indicator_;
    std::unique_ptr<frmBlocks> blocks_;
};

struct HostedPalettes {
    EditorDocument document;
    const qx::Qxrked& state = document.state();
    RecordingHost host{document};

    HostedPalettes() {
        setUpNewMap(document, 20, 20);
        host.blocks().setEnabled(true);
    }

    qx::Qxrked& setUp() { return TestState::of(document); }
};

void clickCell(PictureCell* cell) {
    QVERIFY(cell);
    release(cell, QPoint(1, 1));
}

} // namespace

class tst_palettehost : public QObject {
    Q_OBJECT

private slots:
    void picksReachTheHostsToolBar_data();
    void picksReachTheHostsToolBar();
    void functionWithParametersAsksTheHost_data();
    void functionWithParametersAsksTheHost();
    void blockUnderThePointerShowsInTheHostsToolBar();
    void goingPaletteClearsTheHostsToolPicture();
    void currentToolIsTheFollowedDocuments();
};

void tst_palettehost::picksReachTheHostsToolBar_data() {
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("pictureName");
    QTest::addColumn<QString>("description");
    QTest::newRow("icon 24") << "frmBlocks" << 24 << int(qx::tool::Icons) << "Icon 24"
                             << "";
    QTest::newRow("shape 3") << "frmShapes" << 3 << int(qx::tool::Shapes) << "Slope up left"
                             << "";
    QTest::newRow("end game") << "frmFunctions" << 26 << int(qx::tool::Functions) << "End game"
                              << "End game";
    QTest::newRow("sprite 7") << "frmSprites" << 7 << int(qx::tool::Sprites)
                              << palettenames::spriteCell(7)
                              << "Click to create new sprite template";
}

// Each pick changes the tool in the document, and the tool bar, which follows the
// document, shows it: there is no other way for the pick to reach the host's tool bar.
void tst_palettehost::picksReachTheHostsToolBar() {
    QFETCH(QString, palette);
    QFETCH(int, index);
    QFETCH(int, mode);
    QFETCH(QString, pictureName);
    QFETCH(QString, description);
    HostedPalettes editor;
    // Another tool than the row's, so that the pick changes the mode.
    editor.setUp().ToolMode = mode == qx::tool::Functions ? qx::tool::Icons : qx::tool::Functions;
    editor.setUp().CurrentItem = 5;
    frmShapes shapes(editor.document, editor.host);
    frmFunctions functions(editor.document, editor.host);
    frmSprites sprites(editor.document, editor.host);
    QSignalSpy toolChanges(&editor.document, &EditorDocument::toolChanged);
    RefreshCounter refreshes(editor.document);

    if (palette == QLatin1String("frmBlocks"))
        release(&editor.host.blocks(), QPoint(index % 20 * 16 + 6, index / 20 * 16 + 4));
    else if (palette == QLatin1String("frmShapes"))
        clickCell(shapes.imgShape(index));
    else if (palette == QLatin1String("frmFunctions"))
        clickCell(functions.imgFunction(index));
    else
        release(&sprites, QPoint(index % 6 * 16 + 3, index / 6 * 16 + 3));

    QCOMPARE(int(editor.state.CurrentItem), index);
    QCOMPARE(int(editor.state.ToolMode), mode);
    QCOMPARE(refreshes.count(), 1);
    QCOMPARE(toolChanges.count(), 1);
    const ToolIndicator& bar = editor.host.toolIndicator();
    QCOMPARE(bar.imgCurBlock->toolTip(), pictureName);
    QCOMPARE(bar.lblFuncDesc->text(), description);
    QVERIFY(editor.host.parameterRequests.empty());
}

void tst_palettehost::functionWithParametersAsksTheHost_data() {
    QTest::addColumn<int>("modeBefore");
    QTest::addColumn<int>("itemBefore");
    QTest::addColumn<int>("function");
    QTest::newRow("from the icon tool") << int(qx::tool::Icons) << 14 << 5;
    QTest::newRow("from the shape tool") << int(qx::tool::Shapes) << 3 << 12;
    QTest::newRow("from the function tool") << int(qx::tool::Functions) << 26 << 1;
    QTest::newRow("last with parameters") << int(qx::tool::Sprites) << 11 << 24;
}

// The dialog is the host's; the palette hands it the tool to return to on Cancel, and the
// code waits for the dialog's OK.
void tst_palettehost::functionWithParametersAsksTheHost() {
    QFETCH(int, modeBefore);
    QFETCH(int, itemBefore);
    QFETCH(int, function);
    HostedPalettes editor;
    editor.setUp().ToolMode = std::uint8_t(modeBefore);
    editor.setUp().CurrentItem = std::uint8_t(itemBefore);
    const auto code = qx::MakeFunctionCode(112, 0, 5);
    editor.setUp().CurrentFunctionCode = code;
    frmFunctions functions(editor.document, editor.host);

    clickCell(functions.imgFunction(function));

    const std::vector<std::pair<int, int>> expected{{itemBefore, modeBefore}};
    QCOMPARE(editor.host.parameterRequests, expected);
    QCOMPARE(int(editor.state.CurrentItem), function);
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Functions));
    QCOMPARE(*editor.state.CurrentFunctionCode, code);
}

void tst_palettehost::blockUnderThePointerShowsInTheHostsToolBar() {
    HostedPalettes editor;
    frmBlocks& blocks = editor.host.blocks();
    moveTo(&blocks, QPoint(70, 20)); // icon 24, as a number is written: sign place first
    QCOMPARE(editor.host.toolIndicator().lblXY->text(), QStringLiteral(" 24"));
    moveTo(&blocks, QPoint(400, 20)); // off the sheet: the last block stays
    QCOMPARE(editor.host.toolIndicator().lblXY->text(), QStringLiteral(" 24"));
    QCOMPARE(int(editor.state.CurrentItem), 0);
}

void tst_palettehost::goingPaletteClearsTheHostsToolPicture() {
    HostedPalettes editor;
    QLabel* picture = editor.host.toolIndicator().imgCurBlock;
    {
        frmShapes shapes(editor.document, editor.host);
        clickCell(shapes.imgShape(2));
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(shapes.close());
        QVERIFY(picture->pixmap().isNull());
        QCOMPARE(picture->toolTip(), QString());
        clickCell(shapes.imgShape(2));
        QVERIFY(!picture->pixmap().isNull());
    }
    QVERIFY(picture->pixmap().isNull());
}

// ShowCurrentTool and FollowCurrentTool show the tool of the document the host's tool
// bar follows, and only ShowCurrentTool draws a tool already on show again.
void tst_palettehost::currentToolIsTheFollowedDocuments() {
    HostedPalettes editor;
    editor.setUp().ToolMode = qx::tool::Shapes;
    editor.setUp().CurrentItem = 9; // beyond the shapes: reset
    ShowCurrentTool(editor.host);
    QCOMPARE(int(editor.state.CurrentItem), 0);
    QLabel* picture = editor.host.toolIndicator().imgCurBlock;
    QCOMPARE(picture->toolTip(), QStringLiteral("Empty"));

    picture->setToolTip(QStringLiteral("marker"));
    FollowCurrentTool(editor.host);
    QCOMPARE(picture->toolTip(), QStringLiteral("marker"));
    editor.setUp().CurrentItem = 3;
    FollowCurrentTool(editor.host);
    QCOMPARE(picture->toolTip(), QStringLiteral("Slope up left"));
    picture->setToolTip(QStringLiteral("marker"));
    ShowCurrentTool(editor.host);
    QCOMPARE(picture->toolTip(), QStringLiteral("Slope up left"));

    // An indicator that follows no document has no tool to show.
    ToolIndicator alone;
    alone.showCurrentTool();
    alone.followCurrentTool();
    QVERIFY(alone.imgCurBlock->pixmap().isNull());
    QVERIFY(!alone.shownTool().has_value());
}

QTEST_MAIN(tst_palettehost)
#include "tst_palettehost.moc"
