#include "app/positionlabel.h"
#include "document/dirtyflags.h"
#include "palettes/frmblocks.h"
#include "palettes/frmfunctions.h"
#include "palettes/frmshapes.h"
#include "palettes/frmsprites.h"
#include "sprites/frmspriteedit.h"
#include "support/spritewithpath.h"
#include "view/mapviewfixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <set>

using namespace viewtest;

namespace {

constexpr QRgb White = 0xFFFFFFFF;

// Looks at the first modal dialog that opens, then closes it. The timer fires only when
// an event loop runs, which in these tests happens only inside a dialog's exec().
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> look) : look_(std::move(look)) {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            timer_.stop();
            opened = true;
            look_(dialog);
            dialog->close();
        });
        timer_.start();
    }
    bool opened = false;

private:
    std::function<void(QWidget*)> look_;
    QTimer timer_;
};

bool palettesEnabled(frmMain& main) {
    const QWidget* palettes[] = {&main.blocks(), &main.shapes(), &main.functions(),
                                 &main.sprites()};
    return std::all_of(std::begin(palettes), std::end(palettes),
                       [&](const QWidget* p) { return main.frameOf(p)->isEnabled(); });
}

bool menusEnabled(const frmMain& main) {
    return main.mnuFile->menuAction()->isEnabled() && main.mnuView->menuAction()->isEnabled() &&
           main.mnuOptions->menuAction()->isEnabled();
}

} // namespace

class TestMapEditing : public QObject {
    Q_OBJECT

private slots:
    void pointerPositionAndText_data();
    void pointerPositionAndText();
    void leftDragOutsideThePicture_data();
    void leftDragOutsideThePicture();
    void iconToolThroughTheMouse_data();
    void iconToolThroughTheMouse();
    void shapeToolResetsAnItemOutOfRange();
    void functionToolAndItsPickUp();
    void functionToolWithoutACodeDoesNothing();
    void bothButtonsPlaceThenPickUp();
    void rightDrag_data();
    void rightDrag();
    void pressOnTheBorderPicksTheBlockBeside();
    void fastDragLeavesNoGaps_data();
    void fastDragLeavesNoGaps();
    void blobNeedsOnlyAStart();
    void platformPathWithTwoNodes();
    void equalNodesAreAccepted();
    void nodePlacedPastTheViewDrawsItsPath();
    void rightClickWhilePathIsOpen();
    void rightClickOpensTheManagerOnTheLastTemplate();
    void viewCannotCloseWhilePathIsOpen();
};

void TestMapEditing::pointerPositionAndText_data() {
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QString>("text");
    QTest::newRow("(37, 5) at (10, 2)")
        << QPoint(10, 2) << QPointF(37, 5) << QPoint(37, 5) << " 12,  2";
    QTest::newRow("half down to even")
        << QPoint(0, 0) << QPointF(36.5, 0.5) << QPoint(36, 0) << " 2,  0";
    QTest::newRow("half up to even")
        << QPoint(0, 0) << QPointF(37.5, 1.5) << QPoint(38, 2) << " 2,  0";
    QTest::newRow("15.5 is the next block")
        << QPoint(0, 0) << QPointF(15.5, 47.5) << QPoint(16, 48) << " 1,  3";
    QTest::newRow("-0.5 is 0") << QPoint(0, 0) << QPointF(-0.5, -0.5) << QPoint(0, 0) << " 0,  0";
    QTest::newRow("left of the map")
        << QPoint(0, 0) << QPointF(-20, -17) << QPoint(-20, -17) << "-1, -1";
}

void TestMapEditing::pointerPositionAndText() {
    QFETCH(QPoint, scroll);
    QFETCH(QPointF, position);
    QFETCH(QPoint, pointer);
    QFETCH(QString, text);
    Editor editor(100, 100);
    editor.scrollTo(scroll.x(), scroll.y());

    move(editor.view(), position, Qt::NoButton);

    QCOMPARE(editor.view().pointer(), pointer);
    QCOMPARE(editor.main.lblXY->text(), text);
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

void TestMapEditing::leftDragOutsideThePicture_data() {
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("edited");
    QTest::newRow("20 left with H = 5") << 5 << -20 << " 4,  1" << 4;
    QTest::newRow("5 left with H = 5") << 5 << -5 << " 5,  1" << 5;
    QTest::newRow("20 left with H = 0") << 0 << -20 << "-1,  1" << 0;
}

void TestMapEditing::leftDragOutsideThePicture() {
    QFETCH(int, scroll);
    QFETCH(int, x);
    QFETCH(QString, text);
    QFETCH(int, edited);
    Editor editor(100, 100);
    editor.scrollTo(scroll, 0);
    editor.state.CurrentItem = 24;
    frmMapEdit& view = editor.view();

    press(view, {40, 24}, Qt::LeftButton);
    move(view, {double(x), 24}, Qt::LeftButton);

    QCOMPARE(editor.main.lblXY->text(), text);
    QCOMPARE(int{editor.state.doc.IconMap(edited, 1)}, 24);
    if (edited > 0)
        QCOMPARE(int{editor.state.doc.IconMap(edited - 1, 1)}, 0);
}

void TestMapEditing::iconToolThroughTheMouse_data() {
    QTest::addColumn<bool>("foreground");
    QTest::addColumn<int>("attribute");
    QTest::newRow("foreground off") << false << 39;
    QTest::newRow("foreground on") << true << 55;
}

void TestMapEditing::iconToolThroughTheMouse() {
    QFETCH(bool, foreground);
    QFETCH(int, attribute);
    Editor editor(30, 30);
    editor.state.doc.block(3, 2).AttributeByte = 53;
    editor.state.CurrentItem = 24;
    editor.state.options.foreground = foreground;

    click(editor.view(), 3, 2);

    QCOMPARE(int{editor.state.doc.IconMap(3, 2)}, 24);
    QCOMPARE(int{editor.state.doc.block(3, 2).AttributeByte}, attribute);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::IconMap);
    QCOMPARE(blockAt(editor.image(), 3, 2), foreground ? withMark(iconCell(24)) : iconCell(24));
}

void TestMapEditing::shapeToolResetsAnItemOutOfRange() {
    Editor editor(30, 30);
    editor.state.ToolMode = qx::tool::Shapes;
    editor.state.CurrentItem = 9;
    editor.state.doc.block(1, 1).AttributeByte = 14 + 64;

    click(editor.view(), 1, 1);

    QCOMPARE(int{editor.state.CurrentItem}, 0);
    QCOMPARE(int{editor.state.doc.block(1, 1).AttributeByte}, 64);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::BlockShapes);
    QCOMPARE(blockAt(editor.image(), 1, 1), shapeCell(0));
}

void TestMapEditing::functionToolAndItsPickUp() {
    Editor editor(30, 30);
    qx::Qxrked& state = editor.state;
    state.ToolMode = qx::tool::Functions;
    state.CurrentFunctionCode = qx::MakeFunctionCode(112, 3, 9);
    state.options.iconRemain = true;
    state.options.actOnFire = true;
    state.options.actOnDown = true;
    state.options.functionRemain = false;
    state.options.actAutomatically = false;
    editor.main.syncOptionChecks();
    state.doc.block(4, 4).AttributeByte = 4;

    click(editor.view(), 4, 4);

    const qx::Block& b = state.doc.block(4, 4);
    QCOMPARE((QList<int>{b.AttributeByte, b.FunctionByte, b.Param1, b.Param2}),
             (QList<int>{36, 121, 3, 9}));
    QCOMPARE(state.doc.DirtyFlags, qx::dirty::Functions);
    QCOMPARE(blockAt(editor.image(), 4, 4), functionCell(13));

    // Picked up again with every option turned the other way first.
    state.CurrentFunctionCode.reset();
    state.CurrentItem = 0;
    state.options = qx::EditOptions{};
    state.options.functionRemain = true;
    state.options.actAutomatically = true;
    editor.main.syncOptionChecks();
    click(editor.view(), 4, 4, Qt::RightButton);

    QVERIFY(state.CurrentFunctionCode == qx::MakeFunctionCode(121, 3, 9));
    QCOMPARE(int{state.CurrentItem}, 13);
    QVERIFY(editor.main.mnuActOnDown->isChecked());
    QVERIFY(editor.main.mnuIconRemain->isChecked());
    QVERIFY(editor.main.mnuActOnFire->isChecked());
    QVERIFY(!editor.main.mnuFunctionRemain->isChecked());
    QVERIFY(!editor.main.mnuActAutomatically->isChecked());
}

void TestMapEditing::functionToolWithoutACodeDoesNothing() {
    Editor editor(30, 30);
    editor.state.ToolMode = qx::tool::Functions;
    editor.view().refresh();
    const qx::MapDocument before = editor.state.doc;
    const QImage shown = editor.image();

    click(editor.view(), 2, 2);
    press(editor.view(), blockCentre(3, 3), Qt::LeftButton);
    move(editor.view(), blockCentre(9, 5), Qt::LeftButton);

    QVERIFY(editor.state.doc == before);
    QCOMPARE(editor.image(), shown);
}

void TestMapEditing::bothButtonsPlaceThenPickUp() {
    Editor editor(30, 30);
    editor.state.doc.IconMap(2, 2) = 7;
    editor.state.CurrentItem = 24;

    press(editor.view(), blockCentre(2, 2), Qt::LeftButton);
    press(editor.view(), blockCentre(2, 2), Qt::RightButton, Qt::LeftButton);

    QCOMPARE(int{editor.state.doc.IconMap(2, 2)}, 24);
    QCOMPARE(int{editor.state.CurrentItem}, 24);
}

void TestMapEditing::rightDrag_data() {
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<int>("item");
    QTest::newRow("icons: the last block passed") << 0 << 33;
    QTest::newRow("shapes: the press only") << 1 << 2;
}

void TestMapEditing::rightDrag() {
    QFETCH(int, toolMode);
    QFETCH(int, item);
    Editor editor(30, 30);
    qx::MapDocument& doc = editor.state.doc;
    doc.IconMap(1, 1) = 11;
    doc.block(1, 1).AttributeByte = 4;
    doc.IconMap(2, 1) = 22;
    doc.block(2, 1).AttributeByte = 6;
    doc.IconMap(3, 1) = 33;
    doc.block(3, 1).AttributeByte = 8;
    editor.state.ToolMode = static_cast<std::uint8_t>(toolMode);
    const qx::MapDocument before = doc;

    press(editor.view(), blockCentre(1, 1), Qt::RightButton);
    move(editor.view(), blockCentre(2, 1), Qt::RightButton);
    move(editor.view(), blockCentre(3, 1), Qt::RightButton);
    // Beyond the map nothing is picked.
    move(editor.view(), {-40, 24}, Qt::RightButton);

    QCOMPARE(int{editor.state.CurrentItem}, item);
    QVERIFY(doc == before);
}

void TestMapEditing::pressOnTheBorderPicksTheBlockBeside() {
    Editor editor(17, 9);
    editor.state.doc.IconMap(0, 0) = 5;
    editor.state.doc.IconMap(16, 8) = 6;

    press(editor.view(), {-2, -2}, Qt::RightButton);
    QCOMPARE(int{editor.state.CurrentItem}, 5);
    // The right and bottom border lie beyond the last column and row.
    press(editor.view(), {17 * 16 + 1, 9 * 16 + 1}, Qt::RightButton);
    QCOMPARE(int{editor.state.CurrentItem}, 6);
}

void TestMapEditing::fastDragLeavesNoGaps_data() {
    QTest::addColumn<int>("toolMode");
    QTest::newRow("icons") << 0;
    QTest::newRow("shapes") << 1;
    QTest::newRow("functions") << 2;
}

void TestMapEditing::fastDragLeavesNoGaps() {
    QFETCH(int, toolMode);
    Editor editor(30, 30);
    editor.state.ToolMode = static_cast<std::uint8_t>(toolMode);
    editor.state.CurrentItem = 5;
    editor.state.CurrentFunctionCode = qx::MakeFunctionCode(112, 3, 9);
    editor.view().refresh();
    const qx::MapDocument before = editor.state.doc;

    press(editor.view(), blockCentre(1, 1), Qt::LeftButton);
    move(editor.view(), blockCentre(12, 6), Qt::LeftButton);
    move(editor.view(), blockCentre(12, 8), Qt::LeftButton);
    release(editor.view(), blockCentre(12, 8), Qt::LeftButton);

    std::set<std::pair<int, int>> edited;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (!(editor.state.doc.block(x, y) == before.block(x, y)))
                edited.insert({x, y});
    // One block in each column from 1 to 12 on the first stretch, rows never skipped;
    // then straight down.
    std::set<std::pair<int, int>> expectedTail{{12, 7}, {12, 8}};
    QCOMPARE(int(edited.size()), 12 + 2);
    int lastRow = 1;
    for (int x = 1; x <= 12; ++x) {
        const auto it = std::find_if(edited.begin(), edited.end(),
                                     [x](const auto& p) { return p.first == x && p.second <= 6; });
        QVERIFY2(it != edited.end(), qPrintable(QStringLiteral("column %1").arg(x)));
        QVERIFY(it->second == lastRow || it->second == lastRow + 1);
        lastRow = it->second;
    }
    QCOMPARE(lastRow, 6);
    for (const auto& p : expectedTail)
        QVERIFY(edited.count(p));
    const QImage shown = editor.image();
    QCOMPARE(shown, editor.fullRepaint());
}

void TestMapEditing::blobNeedsOnlyAStart() {
    Editor editor(30, 30);
    editor.state.ToolMode = qx::tool::Sprites;
    editor.state.CurrentItem = 0;

    click(editor.view(), 3, 7);

    QCOMPARE(editor.state.doc.SpriteTemplates.size(), std::size_t{1});
    const qx::SpriteRecord& t = editor.state.doc.SpriteTemplates[0];
    QCOMPARE((QList<int>{t.Kind, t.X, t.Y}), (QList<int>{1, 48, 112}));
    QVERIFY(editor.state.doc.SpriteTemplates.nodes(0).empty());
    QCOMPARE(editor.state.EditingTemplate, -1);
    QCOMPARE(editor.prompter.messages.size(), std::size_t{1});
    const AskedMessage& m = editor.prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("Sprite template created. This sprite requires only a "
                                    "starting point."));
    QCOMPARE(m.icon, MessageIcon::Information);
    QCOMPARE(m.buttons, MessageButtons::Ok);
    QCOMPARE(m.caption, QStringLiteral("Quarrix PC Map Editor"));
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QStringLiteral("Click to create new sprite template"));
    QVERIFY(palettesEnabled(editor.main));
    QVERIFY(menusEnabled(editor.main));
    QVERIFY(editor.state.doc.DirtyFlags & qx::dirty::Sprites);
    // The new template shows at once.
    QCOMPARE(blockAt(editor.image(), 3, 7), spriteCell(1));
}

void TestMapEditing::platformPathWithTwoNodes() {
    Editor editor(30, 20);
    editor.state.ToolMode = qx::tool::Sprites;
    editor.state.CurrentItem = 1;
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Yes};
    frmMapEdit& view = editor.view();

    click(view, 3, 7);
    QCOMPARE(editor.prompter.lastMessage(),
             QStringLiteral("Sprite template created. Accepting more nodes."));
    QCOMPARE(editor.state.EditingTemplate, 0);
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Click on next node for this sprite"));
    QVERIFY(!palettesEnabled(editor.main));
    QVERIFY(!editor.main.mnuFile->menuAction()->isEnabled());
    QVERIFY(!editor.main.mnuView->menuAction()->isEnabled());
    QVERIFY(!editor.main.mnuOptions->menuAction()->isEnabled());

    click(view, 10, 7);
    const AskedMessage& question = editor.prompter.messages.back();
    QCOMPARE(question.text, QStringLiteral("Is this the last place that the sprite will move?"));
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(editor.state.EditingTemplate, 0);
    QVERIFY(!menusEnabled(editor.main));
    QCOMPARE(editor.image().pixel(100, 120), White);

    click(view, 10, 2);
    QCOMPARE(editor.prompter.messages.size(), std::size_t{3});
    QCOMPARE(editor.state.EditingTemplate, -1);
    const qx::test::SpriteWithPath t = qx::test::spriteAt(editor.state.doc.SpriteTemplates, 0);
    QCOMPARE(t.record.Kind, 2);
    QVERIFY((t.path == std::vector<qx::PathNode>{{160, 112}, {160, 32}}));
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QStringLiteral("Click to create new sprite template"));
    QVERIFY(palettesEnabled(editor.main));
    QVERIFY(menusEnabled(editor.main));
    // The white line through the centres of (3, 7), (10, 7) and (10, 2).
    const QImage& image = editor.image();
    for (int x = 56; x <= 168; ++x)
        QCOMPARE(image.pixel(x, 120), White);
    for (int y = 40; y <= 120; ++y)
        QCOMPARE(image.pixel(168, y), White);
    QCOMPARE(image.pixel(120, 121), iconCell(0).pixel(8, 9));
}

void TestMapEditing::equalNodesAreAccepted() {
    Editor editor(30, 20);
    editor.state.ToolMode = qx::tool::Sprites;
    editor.state.CurrentItem = 9;
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Yes};

    click(editor.view(), 2, 2);
    click(editor.view(), 2, 2);
    click(editor.view(), 2, 2);

    const qx::test::SpriteWithPath t = qx::test::spriteAt(editor.state.doc.SpriteTemplates, 0);
    QCOMPARE(t.record.Kind, 10);
    QVERIFY((t.path == std::vector<qx::PathNode>{{32, 32}, {32, 32}}));
    QCOMPARE(editor.state.EditingTemplate, -1);
}

// A drag with the sprite tool past the view's bottom edge places a node on a block the
// view does not show; the path's line across the view is drawn all the same.
void TestMapEditing::nodePlacedPastTheViewDrawsItsPath() {
    Editor editor(100, 100);
    editor.state.ToolMode = qx::tool::Sprites;
    editor.state.CurrentItem = 1;
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
    frmMapEdit& view = editor.view();
    editor.fullRepaint();

    press(view, blockCentre(2, 2), Qt::LeftButton);
    move(view, QPointF(100, view.picMap->height() + 30), Qt::LeftButton);
    release(view, QPointF(100, view.picMap->height() + 30), Qt::LeftButton);

    const qx::test::SpriteWithPath t = qx::test::spriteAt(editor.state.doc.SpriteTemplates, 0);
    QCOMPARE(t.path.size(), std::size_t{1});
    QVERIFY(t.path[0].Y / 16 >= editor.state.ViewHeight);
    const QImage shown = editor.image();
    QCOMPARE(shown.pixel(40, 40), White);
    QCOMPARE(shown, editor.fullRepaint());
}

void TestMapEditing::rightClickWhilePathIsOpen() {
    Editor editor(30, 20);
    editor.state.ToolMode = qx::tool::Sprites;
    editor.state.CurrentItem = 2;
    click(editor.view(), 3, 3);
    const qx::MapDocument before = editor.state.doc;
    ModalWatcher watcher([](QWidget*) {});

    click(editor.view(), 3, 3, Qt::RightButton);

    QVERIFY(!watcher.opened);
    const AskedMessage& m = editor.prompter.messages.back();
    QCOMPARE(m.text, QStringLiteral("A sprite is currently being edited, please complete this "
                                    "sprite's path first"));
    QCOMPARE(m.icon, MessageIcon::Warning);
    QCOMPARE(editor.state.EditingTemplate, 0);
    QVERIFY(editor.state.doc == before);
}

void TestMapEditing::rightClickOpensTheManagerOnTheLastTemplate() {
    Editor editor(30, 20);
    editor.state.ToolMode = qx::tool::Sprites;
    qx::SpriteList& templates = editor.state.doc.SpriteTemplates;
    templates = qx::test::spriteList({{{1, 0, 0, false, 0}, {}},
                                      {{4, 32, 48, false, 0}, {}},
                                      {{5, 48, 48, false, 0}, {}},
                                      {{6, 32, 64, false, 0}, {}},
                                      {{7, 32, 48, false, 0}, {}}});
    editor.view().refresh();
    int selected = -2;
    ModalWatcher watcher([&](QWidget* dialog) {
        auto* manager = qobject_cast<frmSpriteEdit*>(dialog);
        QVERIFY(manager);
        selected = manager->lstSpriteTemplates->currentRow();
        // The manager deletes the template, as its Delete button would.
        templates.remove(templates.size() - 1);
    });

    click(editor.view(), 2, 3, Qt::RightButton);

    QVERIFY(watcher.opened);
    QCOMPARE(selected, 4);
    // Redrawn after the manager closed: template 4's picture has gone, template 1 shows.
    QCOMPARE(blockAt(editor.image(), 2, 3), spriteCell(4));
    const QImage shown = editor.image();
    QCOMPARE(shown, editor.fullRepaint());
}

void TestMapEditing::viewCannotCloseWhilePathIsOpen() {
    Editor editor(30, 20);
    editor.state.ToolMode = qx::tool::Sprites;
    editor.state.CurrentItem = 1;
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
    click(editor.view(), 3, 3);
    const std::size_t asked = editor.prompter.messages.size();

    QVERIFY(!editor.frame()->close());

    QVERIFY(!editor.frame()->isHidden());
    QCOMPARE(editor.prompter.messages.size(), asked + 1);
    QCOMPARE(editor.prompter.messages.back().icon, MessageIcon::Warning);
    QCOMPARE(editor.state.EditingTemplate, 0);

    click(editor.view(), 5, 3);
    QVERIFY(editor.frame()->close());
    QVERIFY(editor.frame()->isHidden());
    // The next New or Open shows the view again.
    editor.main.InitView();
    QVERIFY(!editor.frame()->isHidden());
    QVERIFY(!editor.view().isHidden());
}

QTEST_MAIN(TestMapEditing)
#include "tst_mapediting.moc"
