/*
 * Drives the Sprite Templates dialog with clicks and keys and compares the lines in its two lists
 * with the document behind it. Questions and warnings go to a scripted prompter, so an answer must
 * be queued before the click that asks for it, and warnings are read back from its messages
 * afterwards. Most tests write their sprites straight into the document before the dialog is
 * built; a test that does so later has to call UpdateView. The undo tests with open paths instead
 * make their templates by clicks in the map view, because they need the steps that those clicks
 * record.
 */
#include "app/frmmain.h"
#include "document/dirtyflags.h"
#include "document/mapfile.h"
#include "document/mapcheck.h"
#include "sprites/frmspriteedit.h"
#include "support/editorfixture.h"
#include "support/keyboardfocus.h"
#include "support/spritewithpath.h"
#include "view/frmmapedit.h"
#include "view/mappicture.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <initializer_list>
#include <optional>
#include <random>

using qx::PathNode;
using qx::SpriteList;
using qx::test::spriteAt;
using qx::test::spriteList;
using qx::test::SpriteWithPath;

// Lets a test table hold this type as a column. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

SpriteWithPath record(int kind, int x, int y, std::initializer_list<PathNode> nodes = {}) {
    SpriteWithPath s;
    s.record.Kind = static_cast<std::uint8_t>(kind);
    s.record.X = static_cast<std::int16_t>(x);
    s.record.Y = static_cast<std::int16_t>(y);
    s.path = nodes;
    // The flag follows from the nodes, so a record made without any has it false, as a template
    // has whose kind takes no path.
    s.record.hasNodeStorage = nodes.size() > 0;
    return s;
}

// Templates that differ from one another in kind, position and path, so that a swap
// or a removal of the wrong record shows.
SpriteList distinctTemplates(int count) {
    SpriteList list;
    for (int i = 0; i < count; ++i) {
        // The kinds run from 1 to 12 and start again: template 0 is kind 1 at (0, 16), and
        // template 12 is kind 1 again but at (192, 208), so position and path still tell the two
        // apart.
        const SpriteWithPath s = record(i % 12 + 1, 16 * i, 16 * (i + 1),
                                        {PathNode{static_cast<std::int16_t>(32 * i), 48}});
        list.append(s.record, s.path);
    }
    return list;
}

// Each line's text as the list's model gives it to the view.
QStringList lines(const LineListView* list) {
    QStringList texts;
    // Going through the model gives the lines that are scrolled out of view as well.
    for (int i = 0; i < list->count(); ++i)
        texts << list->model()->index(i, 0).data().toString();
    return texts;
}

// Reads the selection and not the current row. The two can differ, and the dialog's buttons go by
// the selection.
QList<int> selectedRows(const LineListView* list) {
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        rows << index.row();
    return rows;
}

bool noneSelected(const LineListView* list) {
    return list->selectionModel()->selectedIndexes().isEmpty();
}

// The editor around one dialog: the shared state, a scripted prompter and the main
// window the dialog reaches them through.
struct Editor : EditorFixture {

    // Gives the document for direct writes. A list assigned this way makes no undo step and sets
    // no dirty flag, so whatever a test finds of either comes from the dialog.
    qx::MapDocument& doc() { return setUp().doc; }
};

// A real press and release at the middle of the button, so the button has to be shown and enabled
// to react.
void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// What the manager shows and what the document holds, to compare one moment with another.
struct Seen {
    // The lists are held by value, so a Seen taken earlier keeps its contents while the document
    // goes on changing.
    SpriteList templates;
    SpriteList sprites;
    QStringList templateLines;
    QStringList spriteLines;
    std::uint16_t flags;

    // Compares all the members, the dirty flags too, so an undo only counts as complete when it
    // brings the flags back as well.
    friend bool operator==(const Seen&, const Seen&) = default;
};

Seen seen(const qx::MapDocument& doc, const frmSpriteEdit& dialog) {
    return {doc.SpriteTemplates, doc.ActiveSprites, lines(dialog.lstSpriteTemplates),
            lines(dialog.lstSprites), doc.DirtyFlags};
}

// The values are used as indexes into an array of buttons in the undo test, so both must keep the
// same order.
enum class Action { Activate, Deactivate, Delete, Swap };

} // namespace

// The enum has to be declared before this and the macro has to stand outside the namespace, which
// is why the namespace is closed here and opened again.
Q_DECLARE_METATYPE(Action)

namespace {

// An editor with a map in its view and the sprite tool, on which the templates are made
// as the designer makes them: by clicks in the map view, answering its questions.
struct MapEditor : EditorFixture {
    // Holds the saved map and is deleted with the fixture, so each test starts without files from
    // another.
    QTemporaryDir folder;

    MapEditor() {
        setUp().doc.makeNewMap(30, 20);
        main.InitView();
        // With this tool chosen, the clicks below place sprites and path nodes.
        setUp().ToolMode = qx::tool::Sprites;
    }

    // A left click on block (c, r) of the map view, which shows the map from its corner.
    void click(int c, int r) {
        MapPicture* picture = main.mapEdit().picMap;
        // The middle of the block, past the picture's border: block (5, 3) gives 5 * 16 + 8 = 88
        // and 3 * 16 + 8 = 56, plus the border width each way.
        const QPointF at(c * 16 + 8 + MapPicture::BorderWidth,
                         r * 16 + 8 + MapPicture::BorderWidth);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // On release the set of buttons still held is empty, as Qt reports it for a real
            // mouse, while the button that caused the event is the left one in both.
            QMouseEvent event(type, at, picture->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack and its effects are there when click returns.
            QCoreApplication::sendEvent(picture, &event);
        }
    }
    // Sprite palette item `item` placed on block (c, r).
    void create(int item, int c, int r) {
        setUp().CurrentItem = static_cast<std::uint8_t>(item);
        // The answer goes in first, because the click asks its question before it returns.
        prompter.answers.push_back(MessageAnswer::Ok);
        click(c, r);
    }
    // A place of the open path on block (c, r), the last one or not.
    void place(int c, int r, bool last) {
        // Yes ends the path at this place, and No leaves it open for another.
        prompter.answers.push_back(last ? MessageAnswer::Yes : MessageAnswer::No);
        click(c, r);
    }

    // What qxm check finds in the map as Save writes it now.
    QStringList savedFindings() {
        const QString path = folder.filePath(QStringLiteral("saved.qxm"));
        // The name that Save will ask for.
        prompter.files.push_back(path);
        main.Save();
        QFile file(path);
        // A map that could not be saved or read is returned as a finding, so the caller, who
        // expects none, fails with the reason in its message.
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("the map was not saved: ") + prompter.lastMessage()};
        const QByteArray bytes = file.readAll();
        // The bytes are viewed as unsigned without a copy, so the byte array must outlive this
        // call.
        const auto read =
            qx::readMapFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())),
                            qx::MapDocument{});
        if (!read)
            return {QString::fromStdString(read.error())};
        QStringList findings;
        for (const qx::Finding& finding : qx::checkMap(*read))
            findings << QString::fromStdString(finding.line());
        return findings;
    }
};

// The maps the manager is opened on: templates made with the sprite tool, some steps of
// them undone in the map before.
void makeTemplates(MapEditor& e, const QString& setup) {
    EditorDocument& document = e.main.document();
    // The setup text serves both as a label of the test rows and as the switch here. Any text
    // without a branch of its own gives a Blob and then a Platform.
    const bool blobFirst = setup != QLatin1String("Blob after a Platform");
    if (blobFirst)
        e.create(0, 1, 1);
    if (setup == QLatin1String("Plasma of two places after a Blob")) {
        // Item 9 is the Plasma. Its template and its two places are separate steps, so undoing the
        // last one alone opens the path again.
        e.create(9, 3, 3);
        e.place(5, 3, false);
        e.place(5, 6, true);
        return;
    }
    // Item 1 is the Platform, finished by the single place that follows.
    e.create(1, 3, 3);
    e.place(5, 3, true);
    if (!blobFirst)
        e.create(0, 1, 1);
    // Two undos take back the place and then the Platform itself, passing through the state with
    // an open path, which the map view allows. The Blob remains.
    if (setup == QLatin1String("Platform undone in the map"))
        for (int i = 0; i < 2; ++i)
            document.undo();
    // The third undo takes back the Blob too, leaving an empty list with three steps to redo.
    if (setup == QLatin1String("all undone in the map"))
        for (int i = 0; i < 3; ++i)
            document.undo();
}

} // namespace

namespace {} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is run first and fills
// the table, and the slot of the same name without that ending then runs once for each row.
class SpriteEditTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndControls();
    void emptyListsRefuseEveryAction_data();
    void emptyListsRefuseEveryAction();
    void currentLineWithoutSelectionIsRefused();
    void lineFormats_data();
    void lineFormats();
    void openerSelectionIsUsed();
    void activatingTwiceGivesTwoEqualSprites();
    void activatingStopsAt32767ActiveSprites();
    void deletingTemplateRenumbersAndKeepsSprites();
    void deletingOnlyTemplateEmptiesList();
    void deactivateRemovesSelectedSprite();
    void swap_data();
    void swap();
    void swapWithoutAnswerChangesNothing_data();
    void swapWithoutAnswerChangesNothing();
    void closing_data();
    void closing();
    void everyChangeShowsWhatARebuildShows();
    void eachActionIsOneStepUndoneAndRedoneInTheDialog_data();
    void eachActionIsOneStepUndoneAndRedoneInTheDialog();
    void undoOutsideTheDialogShowsInItsLists();
    void undoAndRedoStopAtAStepThatOpensAPath_data();
    void undoAndRedoStopAtAStepThatOpensAPath();
    void listsScrollSidewaysAsFarAsTheirWidestLine();
    void actionsKeepTheScrollPosition();
};

void SpriteEditTest::windowAndControls() {
    Editor e;
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();

    QCOMPARE(dialog.objectName(), QStringLiteral("frmSpriteEdit"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sprite Templates"));
    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog.lblSpriteTemplates->text(), QStringLiteral("Sprite Templates:"));
    QCOMPARE(dialog.lblSprites->text(), QStringLiteral("Active Sprites:"));

    // Listed in their order from top to bottom, which the loop checks by the y positions.
    const std::pair<QPushButton*, const char*> captions[] = {{dialog.cmdClose, "&Close"},
                                                             {dialog.cmdDelete, "&Delete"},
                                                             {dialog.cmdSwap, "&Swap"},
                                                             {dialog.cmdCreate, "Ac&tivate"},
                                                             {dialog.cmdDeactivate, "Deacti&vate"}};
    int lastTop = -1;
    for (const auto& [button, caption] : captions) {
        QCOMPARE(button->text(), QString::fromLatin1(caption));
        // Looks the button up by its own object name, which other tests here depend on to reach a
        // button from a name in their table.
        QCOMPARE(dialog.findChild<QPushButton*>(button->objectName()), button);
        // Close has to be the one default button, so that Enter in a list closes the dialog and
        // does not change anything.
        QVERIFY(button->isDefault() == (button == dialog.cmdClose));
        QVERIFY2(button->y() > lastTop, qPrintable(button->objectName()));
        lastTop = button->y();
    }
    for (LineListView* list : {dialog.lstSpriteTemplates, dialog.lstSprites}) {
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->count(), 0);
        // Compared with the first list, so the two must be equally large.
        QCOMPARE(list->size(), dialog.lstSpriteTemplates->size());
    }
    QVERIFY(dialog.lstSpriteTemplates->y() < dialog.lstSprites->y());
    QVERIFY(dialog.lstSprites->geometry().right() < dialog.cmdClose->x());
}

void SpriteEditTest::emptyListsRefuseEveryAction_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("Activate") << "cmdCreate"
                              << "A sprite template must be selected to activate.";
    QTest::newRow("Deactivate") << "cmdDeactivate"
                                << "An active sprite must be selected to deacivate.";
    QTest::newRow("Delete") << "cmdDelete"
                            << "A sprite template must be selected to delete.";
    QTest::newRow("Swap") << "cmdSwap"
                          << "A sprite template must be selected to swap.";
}

void SpriteEditTest::emptyListsRefuseEveryAction() {
    QFETCH(QString, button);
    QFETCH(QString, message);
    Editor e;
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();

    // Nothing can be selected in the empty lists, so each button must stop at its warning.
    click(dialog.findChild<QPushButton*>(button));

    QCOMPARE(e.prompter.messages.size(), std::size_t{1});
    const AskedMessage& asked = e.prompter.messages.front();
    QCOMPARE(asked.text, message);
    QCOMPARE(asked.icon, MessageIcon::Warning);
    QCOMPARE(asked.buttons, MessageButtons::Ok);
    QCOMPARE(asked.caption, Prompter::programTitle());
    // Swap has to look for a selection before it asks for a number, so no question may have been
    // put either.
    QVERIFY(e.prompter.inputPrompts.isEmpty());
    QCOMPARE(e.doc().DirtyFlags, std::uint16_t{0});
    QVERIFY(dialog.isVisible());
}

// A list that gets the focus makes a line current without selecting it; that line is
// not the user's choice.
void SpriteEditTest::currentLineWithoutSelectionIsRefused() {
    Editor e;
    e.doc().SpriteTemplates = distinctTemplates(2);
    e.doc().ActiveSprites = distinctTemplates(1);
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();
    // NoUpdate moves the current row and leaves the selection as it is, which is the state a list
    // is in after it merely got the focus.
    dialog.lstSpriteTemplates->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    dialog.lstSprites->setCurrentRow(0, QItemSelectionModel::NoUpdate);

    for (QPushButton* button :
         {dialog.cmdCreate, dialog.cmdDelete, dialog.cmdSwap, dialog.cmdDeactivate})
        click(button);

    // One warning for each of the four clicks, and nothing changed in either list.
    QCOMPARE(e.prompter.messages.size(), std::size_t{4});
    QCOMPARE(e.doc().SpriteTemplates, distinctTemplates(2));
    QCOMPARE(e.doc().ActiveSprites, distinctTemplates(1));
    QCOMPARE(e.doc().DirtyFlags, std::uint16_t{0});
}

// Pixels become blocks by dividing by 16 with the fraction cut off: -31 gives -1, 31 gives 1, and
// -15 gives 0. A minus sign stands where a positive number has a blank, so block (-1, 1) reads
// "at-1, 1".
void SpriteEditTest::lineFormats_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("spriteLine");

    QTest::newRow("Blob") << 1 << 80 << 48 << "Blob at 5, 3";
    QTest::newRow("origin") << 10 << 0 << 0 << "Plasma at 0, 0";
    QTest::newRow("last kind") << 12 << 4080 << 16 << "Speed Deamon R at 255, 1";
    QTest::newRow("negative") << 3 << -16 << -32 << "Ground Maker at-1,-2";
    QTest::newRow("truncates toward zero") << 2 << -31 << 31 << "Platform at-1, 1";
    QTest::newRow("small negative is block 0") << 4 << -15 << -1 << "Energy Pop at 0, 0";
    QTest::newRow("unknown kind 13") << 13 << 16 << 16 << "Unknown sprite (kind 13) at 1, 1";
    QTest::newRow("unknown kind 0") << 0 << 32 << 0 << "Unknown sprite (kind 0) at 2, 0";
}

void SpriteEditTest::lineFormats() {
    QFETCH(int, kind);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, spriteLine);
    Editor e;
    // The record stands as template 0 and template 11, and as an active sprite.
    const SpriteWithPath shown = record(kind, x, y);
    SpriteList& templates = e.doc().SpriteTemplates;
    templates = spriteList({shown});
    // Ten other templates in between put the record at number 11, so a number of two digits is
    // checked next to number 0.
    const SpriteList others = distinctTemplates(10);
    for (std::size_t i = 0; i < others.size(); ++i)
        templates.append(others[i], others.nodes(i));
    templates.append(shown.record, shown.path);
    e.doc().ActiveSprites = spriteList({shown});

    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);

    // One record in front, ten others and the same record again.
    QCOMPARE(dialog.lstSpriteTemplates->count(), 12);
    QCOMPARE(lines(dialog.lstSpriteTemplates)[0], "0: " + spriteLine);
    QCOMPARE(lines(dialog.lstSpriteTemplates)[11], "11: " + spriteLine);
    QCOMPARE(lines(dialog.lstSprites), QStringList{spriteLine});
    QVERIFY(noneSelected(dialog.lstSpriteTemplates));
    QVERIFY(noneSelected(dialog.lstSprites));
}

// The map view loads the dialog, selects the template under the pointer and only then
// shows it; the actions work on that selection.
void SpriteEditTest::openerSelectionIsUsed() {
    Editor e;
    e.doc().SpriteTemplates = distinctTemplates(3);
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    // Selected before the dialog is shown. Showing it must not clear or move this selection, or
    // the button would act on another template or on none.
    dialog.lstSpriteTemplates->setCurrentRow(2);
    dialog.show();

    dialog.cmdCreate->click();

    // The path is compared along with the record, so a sprite activated without its nodes fails
    // here.
    QCOMPARE(e.doc().ActiveSprites, spriteList({spriteAt(distinctTemplates(3), 2)}));
    QVERIFY(e.prompter.messages.empty());
}

void SpriteEditTest::activatingTwiceGivesTwoEqualSprites() {
    Editor e;
    const SpriteWithPath plasma = record(10, 32, 144, {{48, 144}, {48, 0}});
    e.doc().SpriteTemplates = spriteList({record(1, 80, 48), plasma});
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();

    dialog.lstSpriteTemplates->setCurrentRow(1);
    click(dialog.cmdCreate);
    QCOMPARE(lines(dialog.lstSprites), QStringList{"Plasma at 2, 9"});
    QCOMPARE(selectedRows(dialog.lstSprites), QList<int>{0});
    // Activating moves the selection from the template to the new sprite, so the template has to
    // be chosen again before the second click.
    QVERIFY(noneSelected(dialog.lstSpriteTemplates));

    dialog.lstSpriteTemplates->setCurrentRow(1);
    click(dialog.cmdCreate);
    QCOMPARE(lines(dialog.lstSprites), (QStringList{"Plasma at 2, 9", "Plasma at 2, 9"}));
    QCOMPARE(selectedRows(dialog.lstSprites), QList<int>{1});
    QVERIFY(noneSelected(dialog.lstSpriteTemplates));

    // Equal sprites are not merged: each activation adds a record with its own copy of the path.
    QCOMPARE(e.doc().ActiveSprites, spriteList({plasma, plasma}));
    QCOMPARE(e.doc().SpriteTemplates, spriteList({record(1, 80, 48), plasma}));
    QCOMPARE(e.doc().DirtyFlags, qx::dirty::Sprites);
    QVERIFY(e.prompter.messages.empty());
}

void SpriteEditTest::activatingStopsAt32767ActiveSprites() {
    Editor e;
    const SpriteWithPath plasma = record(10, 32, 144, {{48, 144}});
    e.doc().SpriteTemplates = spriteList({plasma});
    // Fills the list to its limit with zero records, leaving no room for one more.
    e.doc().ActiveSprites.resize(SpriteList::MaxRecords);
    const SpriteList full = e.doc().ActiveSprites;
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();

    dialog.lstSpriteTemplates->setCurrentRow(0);
    click(dialog.cmdCreate);

    QCOMPARE(e.prompter.messages.size(), std::size_t{1});
    QCOMPARE(e.prompter.lastMessage(),
             QStringLiteral("This map already has 32767 active sprites, as many as a map can "
                            "hold. Deactivate one before activating another."));
    QCOMPARE(e.prompter.messages.back().icon, MessageIcon::Warning);
    QVERIFY(e.doc().ActiveSprites == full);
    QCOMPARE(e.doc().DirtyFlags, 0);
    QCOMPARE(dialog.lstSprites->count(), 32767);
    // A refused activation leaves the template selected, so the user can free a place and then try
    // again.
    QCOMPARE(selectedRows(dialog.lstSpriteTemplates), QList<int>{0});

    // With one place free the same template goes in as sprite 32766.
    dialog.lstSprites->setCurrentRow(0);
    click(dialog.cmdDeactivate);
    dialog.lstSpriteTemplates->setCurrentRow(0);
    click(dialog.cmdCreate);
    QCOMPARE(e.prompter.messages.size(), std::size_t{1});
    // Removing sprite 0 moved the others down by one, so the freed place is at the end, index
    // 32766. The message count is still 1, which shows that this activation was not refused.
    QCOMPARE(spriteAt(e.doc().ActiveSprites, 32766), plasma);
    QCOMPARE(selectedRows(dialog.lstSprites), QList<int>{32766});
}

void SpriteEditTest::deletingTemplateRenumbersAndKeepsSprites() {
    Editor e;
    e.doc().SpriteTemplates = spriteList({record(1, 80, 48), record(10, 32, 144, {{0, 0}})});
    e.doc().ActiveSprites = spriteList({record(1, 80, 48)});
    // Another part of the map is marked as changed beforehand, so the check at the end shows that
    // Delete adds its flag and does not replace what was there.
    e.main.document().markDirty(qx::dirty::IconMap);
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();
    QCOMPARE(lines(dialog.lstSpriteTemplates),
             (QStringList{"0: Blob at 5, 3", "1: Plasma at 2, 9"}));

    dialog.lstSpriteTemplates->setCurrentRow(0);
    click(dialog.cmdDelete);

    // The Plasma moves from number 1 to number 0, and its line must be written anew although its
    // record did not change.
    QCOMPARE(lines(dialog.lstSpriteTemplates), QStringList{"0: Plasma at 2, 9"});
    QVERIFY(noneSelected(dialog.lstSpriteTemplates));
    // An active sprite is a copy, so it stays when a template that looks the same is deleted.
    QCOMPARE(lines(dialog.lstSprites), QStringList{"Blob at 5, 3"});
    QCOMPARE(e.doc().SpriteTemplates, spriteList({record(10, 32, 144, {{0, 0}})}));
    QCOMPARE(e.doc().ActiveSprites, spriteList({record(1, 80, 48)}));
    QCOMPARE(e.doc().DirtyFlags, std::uint16_t(qx::dirty::IconMap | qx::dirty::Sprites));
}

void SpriteEditTest::deletingOnlyTemplateEmptiesList() {
    Editor e;
    e.doc().SpriteTemplates = spriteList({record(1, 80, 48)});
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();

    dialog.lstSpriteTemplates->setCurrentRow(0);
    click(dialog.cmdDelete);

    QCOMPARE(dialog.lstSpriteTemplates->count(), 0);
    QVERIFY(e.doc().SpriteTemplates.empty());
    // Checked here, before the refused click, so the flag can only come from the delete that was
    // carried out.
    QCOMPARE(e.doc().DirtyFlags, qx::dirty::Sprites);

    // With the list empty, a further Delete is refused.
    click(dialog.cmdDelete);
    QCOMPARE(e.prompter.lastMessage(),
             QStringLiteral("A sprite template must be selected to delete."));
}

void SpriteEditTest::deactivateRemovesSelectedSprite() {
    Editor e;
    e.doc().SpriteTemplates = distinctTemplates(2);
    e.doc().ActiveSprites = spriteList({record(1, 16, 16), record(9, 32, 32)});
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();

    dialog.lstSprites->setCurrentRow(0);
    click(dialog.cmdDeactivate);
    // Kind 9 at (32, 32) has moved up to row 0. It must not inherit the selection, or a second
    // click would remove a sprite that nobody chose.
    QCOMPARE(lines(dialog.lstSprites), QStringList{"Eyeball at 2, 2"});
    QVERIFY(noneSelected(dialog.lstSprites));

    dialog.lstSprites->setCurrentRow(0);
    click(dialog.cmdDeactivate);
    QCOMPARE(dialog.lstSprites->count(), 0);
    QVERIFY(e.doc().ActiveSprites.empty());

    // Deactivating works on the active sprites alone, so the templates and their lines are as
    // before.
    QCOMPARE(e.doc().SpriteTemplates, distinctTemplates(2));
    QCOMPARE(dialog.lstSpriteTemplates->count(), 2);
    QCOMPARE(e.doc().DirtyFlags, qx::dirty::Sprites);
    QVERIFY(e.prompter.messages.empty());
}

void SpriteEditTest::swap_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("answer");
    // The templates afterwards, as their numbers before.
    QTest::addColumn<QList<int>>("order");
    // The warning shown, empty when the swap is made.
    QTest::addColumn<QString>("message");

    QTest::newRow("1") << 2 << 0 << "1" << QList<int>{1, 0} << "";
    // An answer that does not begin with a number counts as 0, so template 2 trades places with
    // template 0. Leading blanks and anything after the number are ignored, as the next rows show.
    QTest::newRow("abc reads 0") << 3 << 2 << "abc" << QList<int>{2, 1, 0} << "";
    QTest::newRow("leading blank") << 3 << 0 << " 2" << QList<int>{2, 1, 0} << "";
    QTest::newRow("trailing letters") << 3 << 0 << "2x" << QList<int>{2, 1, 0} << "";
    QTest::newRow("itself") << 2 << 1 << "1" << QList<int>{0, 1} << "";
    // Halves go to the nearest even number: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0.
    QTest::newRow("2.5 rounds to 2") << 4 << 0 << "2.5" << QList<int>{2, 1, 0, 3} << "";
    QTest::newRow("3.5 rounds to 4") << 5 << 0 << "3.5" << QList<int>{4, 1, 2, 3, 0} << "";
    QTest::newRow("0.5 rounds to 0") << 2 << 1 << "0.5" << QList<int>{1, 0} << "";
    QTest::newRow("-0.4 rounds to 0") << 2 << 1 << "-0.4" << QList<int>{1, 0} << "";
    QTest::newRow("-1") << 2 << 0 << "-1" << QList<int>{0, 1} << "Sprite -1 does not exist";
    // The lower limit applies to the rounded number: -0.4 rounds to 0 and is accepted above, while
    // -0.6 rounds to -1 and is refused.
    QTest::newRow("-0.6 rounds below 0")
        << 2 << 0 << "-0.6" << QList<int>{0, 1} << "Sprite -0.6 does not exist";
    QTest::newRow("past the last")
        << 2 << 0 << "2" << QList<int>{0, 1} << "Sprite 2 does not exist";
    // The upper limit applies to the number before rounding: 1.4 would round to 1, which exists,
    // but it is above 1 and so is refused.
    QTest::newRow("1.4 above the last 1")
        << 2 << 0 << "1.4" << QList<int>{0, 1} << "Sprite 1.4 does not exist";
    // The warning repeats the answer unchanged, so the blank typed in front gives two blanks in
    // the text.
    QTest::newRow("answer kept as typed")
        << 2 << 0 << " 7 apples" << QList<int>{0, 1} << "Sprite  7 apples does not exist";
    // Too large for a double, so it must be refused before it is turned into an index.
    QTest::newRow("huge") << 2 << 0 << "1e999" << QList<int>{0, 1} << "Sprite 1e999 does not exist";
}

void SpriteEditTest::swap() {
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(QString, answer);
    QFETCH(QList<int>, order);
    QFETCH(QString, message);
    Editor e;
    const SpriteList before = distinctTemplates(count);
    e.doc().SpriteTemplates = before;
    // A copy of template 0, which takes part in many of the swaps; it must come out unchanged.
    e.doc().ActiveSprites = spriteList({spriteAt(before, 0)});
    e.prompter.inputs.push_back(answer);
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();

    dialog.lstSpriteTemplates->setCurrentRow(selected);
    click(dialog.cmdSwap);

    QCOMPARE(e.prompter.inputPrompts, QStringList{"Swap with sprite number..."});
    // Built from the numbers in order: 4, 1, 2, 3, 0 puts the former template 4 first and the
    // former 0 last, each with its path.
    SpriteList expected;
    for (int i : order) {
        const SpriteWithPath s = spriteAt(before, static_cast<std::size_t>(i));
        expected.append(s.record, s.path);
    }
    QCOMPARE(e.doc().SpriteTemplates, expected);
    QCOMPARE(e.doc().ActiveSprites, spriteList({spriteAt(before, 0)}));
    QStringList expectedLines;
    // The numbers belong to the places and not to the records, so line i begins with i whichever
    // record has moved there.
    for (int i = 0; i < count; ++i)
        expectedLines << frmSpriteEdit::templateLine(i, expected[static_cast<std::size_t>(i)]);
    QCOMPARE(lines(dialog.lstSpriteTemplates), expectedLines);

    if (message.isEmpty()) {
        QVERIFY(e.prompter.messages.empty());
        // This includes the row that swaps a template with itself: it counts as a change and sets
        // the flag although the order stays the same.
        QCOMPARE(e.doc().DirtyFlags, qx::dirty::Sprites);
        QVERIFY(noneSelected(dialog.lstSpriteTemplates));
    } else {
        QCOMPARE(e.prompter.messages.size(), std::size_t{1});
        QCOMPARE(e.prompter.messages.front().text, message);
        QCOMPARE(e.prompter.messages.front().icon, MessageIcon::Warning);
        QCOMPARE(e.doc().DirtyFlags, std::uint16_t{0});
    }
}

void SpriteEditTest::swapWithoutAnswerChangesNothing_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    // An empty optional is a cancelled question, and an optional that holds an empty string is one
    // confirmed with nothing typed.
    QTest::newRow("cancelled") << std::optional<QString>{};
    QTest::newRow("empty") << std::optional<QString>{QString()};
}

void SpriteEditTest::swapWithoutAnswerChangesNothing() {
    QFETCH(std::optional<QString>, answer);
    Editor e;
    e.doc().SpriteTemplates = distinctTemplates(2);
    e.prompter.inputs.push_back(answer);
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();
    const QStringList linesBefore = lines(dialog.lstSpriteTemplates);

    dialog.lstSpriteTemplates->setCurrentRow(1);
    click(dialog.cmdSwap);

    QCOMPARE(e.prompter.inputPrompts.size(), 1);
    // An empty answer is not read as 0, unlike "abc" in the swap table, and gets no warning
    // either.
    QVERIFY(e.prompter.messages.empty());
    QCOMPARE(e.doc().SpriteTemplates, distinctTemplates(2));
    QCOMPARE(lines(dialog.lstSpriteTemplates), linesBefore);
    QCOMPARE(e.doc().DirtyFlags, std::uint16_t{0});
}

void SpriteEditTest::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Close button") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("Enter on the list") << "enter";
    QTest::newRow("close box") << "close";
}

// Every way of closing ends the dialog alike and leaves the changes already made.
void SpriteEditTest::closing() {
    QFETCH(QString, how);
    Editor e;
    e.doc().SpriteTemplates = distinctTemplates(2);
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();
    dialog.lstSpriteTemplates->setCurrentRow(0);
    dialog.cmdCreate->click();
    // The keys are sent to the list, so they have to pass through it to the dialog before they can
    // close it.
    dialog.lstSpriteTemplates->setFocus();

    if (how == "button")
        click(dialog.cmdClose);
    else if (how == "escape")
        QTest::keyClick(dialog.lstSpriteTemplates, Qt::Key_Escape);
    else if (how == "enter")
        QTest::keyClick(dialog.lstSpriteTemplates, Qt::Key_Return);
    else
        QVERIFY(dialog.close());

    QVERIFY(!dialog.isVisible());
    QCOMPARE(e.doc().SpriteTemplates, distinctTemplates(2));
    // The activation made before closing is kept, whether the dialog was closed by its button or
    // by Esc.
    QCOMPARE(e.doc().ActiveSprites, spriteList({spriteAt(distinctTemplates(2), 0)}));
    QCOMPARE(e.doc().DirtyFlags, qx::dirty::Sprites);
}

void SpriteEditTest::everyChangeShowsWhatARebuildShows() {
    // Each change updates only the lines it must; the lists must then read as a dialog
    // opened afresh on the same document, with the selections that a full rebuild
    // leaves: none, or the new active sprite after Activate.
    Editor e;
    e.doc().SpriteTemplates = distinctTemplates(14);
    e.doc().ActiveSprites = spriteList({record(4, 16, 0), record(10, 0, 16, {{16, 16}})});
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();
    // A fixed seed, so a failing step comes back on the next run. The distribution's results may
    // differ from one standard library to another.
    std::mt19937 random(5);
    // Both ends of the range, -1 and count, name no line. With 14 lines these are 2 of the 16
    // values, so refusals turn up regularly, and the same range gives the answers for Swap.
    const auto pick = [&](int count) {
        return std::uniform_int_distribution<int>(-1, count)(random);
    };
    QPushButton* const buttons[] = {dialog.cmdCreate, dialog.cmdDeactivate, dialog.cmdDelete,
                                    dialog.cmdSwap};
    for (int step = 0; step < 300; ++step) {
        // Now and then a line that does not exist, so that nothing is selected.
        dialog.lstSpriteTemplates->setCurrentRow(pick(dialog.lstSpriteTemplates->count()));
        dialog.lstSprites->setCurrentRow(pick(dialog.lstSprites->count()));
        // Assigned and not appended: an answer that was not used because another button was
        // clicked must not be left for a later Swap.
        e.prompter.inputs = {QString::number(pick(dialog.lstSpriteTemplates->count()))};
        e.prompter.messages.clear();
        QPushButton* button = buttons[std::uniform_int_distribution<int>(0, 3)(random)];
        const QList<int> templatesBefore = selectedRows(dialog.lstSpriteTemplates);
        const QList<int> spritesBefore = selectedRows(dialog.lstSprites);
        const int currentBefore = dialog.lstSprites->currentRow();
        // With the flags cleared just before the click, a flag found afterwards means that this
        // very click changed the document.
        e.main.document().markClean();
        click(button);
        const bool changed = e.doc().DirtyFlags != 0;

        // Built anew in each step from the same document, so it shows what a full rebuild would,
        // free of anything carried over from earlier steps.
        const frmSpriteEdit rebuilt(e.main.document(), e.prompter, &e.main);
        const QString where = QStringLiteral("step %1, %2").arg(step).arg(button->objectName());
        QVERIFY2(lines(dialog.lstSpriteTemplates) == lines(rebuilt.lstSpriteTemplates),
                 qPrintable(where));
        QVERIFY2(lines(dialog.lstSprites) == lines(rebuilt.lstSprites), qPrintable(where));
        // A refused action leaves the selections alone; a change drops them, and
        // Activate selects the new active sprite.
        const bool activated = changed && button == dialog.cmdCreate;
        const int lastSprite = dialog.lstSprites->count() - 1;
        // After any change no template may stay selected, since its number may now belong to
        // another record.
        QCOMPARE(selectedRows(dialog.lstSpriteTemplates), changed ? QList<int>{} : templatesBefore);
        QCOMPARE(selectedRows(dialog.lstSprites), activated ? QList<int>{lastSprite}
                                                  : changed ? QList<int>{}
                                                            : spritesBefore);
        // The current row is checked apart from the selection, as a row can stay current without
        // being selected.
        QCOMPARE(dialog.lstSprites->currentRow(), activated ? lastSprite
                                                  : changed ? -1
                                                            : currentBefore);
        if (changed)
            QCOMPARE(dialog.lstSpriteTemplates->currentRow(), -1);
        // Refill the lists now and then, so that every button keeps finding lines.
        if (dialog.lstSpriteTemplates->count() < 3 || dialog.lstSprites->count() < 2) {
            // This writes to the document directly, which the open dialog does not notice, so
            // UpdateView has to follow.
            e.doc().SpriteTemplates = distinctTemplates(14);
            dialog.UpdateView();
        }
    }
}

void SpriteEditTest::eachActionIsOneStepUndoneAndRedoneInTheDialog_data() {
    QTest::addColumn<Action>("action");
    QTest::newRow("Activate") << Action::Activate;
    QTest::newRow("Deactivate") << Action::Deactivate;
    QTest::newRow("Delete") << Action::Delete;
    QTest::newRow("Swap") << Action::Swap;
}

// The manager is modal, so the editor's undo keys cannot reach it: it has its own, and each
// action undoes as one step and redoes, the lists showing what a rebuild shows.
void SpriteEditTest::eachActionIsOneStepUndoneAndRedoneInTheDialog() {
    QFETCH(Action, action);
    Editor e;
    const SpriteList templates = distinctTemplates(5);
    e.doc().SpriteTemplates = templates;
    e.doc().ActiveSprites = spriteList({spriteAt(templates, 3), spriteAt(templates, 1)});
    // Only Swap asks for it, and then trades template 1 for template 4. The other actions leave
    // the answer unused.
    e.prompter.inputs = {QStringLiteral("4")};
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();
    // Keys handled as shortcuts work only in the active window, so the test waits for that before
    // it sends any.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const Seen before = seen(e.doc(), dialog);

    // A line is selected in each list, so that whichever action the row names finds one to work
    // on.
    dialog.lstSpriteTemplates->setCurrentRow(1);
    dialog.lstSprites->setCurrentRow(0);
    // In the order of the Action values, which index this array.
    QPushButton* buttons[] = {dialog.cmdCreate, dialog.cmdDeactivate, dialog.cmdDelete,
                              dialog.cmdSwap};
    click(buttons[static_cast<int>(action)]);
    const Seen after = seen(e.doc(), dialog);
    // Makes sure that the action did something. Otherwise the comparisons after undo and redo
    // would hold without proving anything.
    QVERIFY(after.templates != before.templates || after.sprites != before.sprites);
    QCOMPARE(after.flags, qx::dirty::Sprites);

    // Sends the key to a list, as a user would who has just worked in it, and compares with a
    // fresh dialog. A failed QCOMPARE returns from the lambda only, but the failure is recorded
    // for the test.
    const auto press = [&](Qt::KeyboardModifiers modifiers, Qt::Key key) {
        QTest::keyClick(dialog.lstSprites, key, modifiers);
        const frmSpriteEdit rebuilt(e.main.document(), e.prompter, &e.main);
        QCOMPARE(lines(dialog.lstSpriteTemplates), lines(rebuilt.lstSpriteTemplates));
        QCOMPARE(lines(dialog.lstSprites), lines(rebuilt.lstSprites));
    };
    press(Qt::ControlModifier, Qt::Key_Z);
    QVERIFY(seen(e.doc(), dialog) == before);
    // Nothing is left after a single undo, so the action was recorded as one step.
    QVERIFY(!e.main.document().canUndo());
    press(Qt::ControlModifier, Qt::Key_Y);
    QVERIFY(seen(e.doc(), dialog) == after);
    press(Qt::ControlModifier, Qt::Key_Z);
    // The second key for redo, which needs the undo before it so that there is a step to bring
    // back.
    press(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    QVERIFY(seen(e.doc(), dialog) == after);
    QVERIFY(dialog.isVisible());
    QVERIFY(e.prompter.messages.empty());
}

// An undo done while the manager is open, from wherever it comes, shows in its lists.
void SpriteEditTest::undoOutsideTheDialogShowsInItsLists() {
    Editor e;
    e.doc().SpriteTemplates = distinctTemplates(3);
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();
    dialog.lstSpriteTemplates->setCurrentRow(0);
    click(dialog.cmdDelete);
    dialog.lstSpriteTemplates->setCurrentRow(0);
    click(dialog.cmdCreate);
    QCOMPARE(dialog.lstSprites->count(), 1);

    // Goes to the document and not through the dialog, so the lists can only follow if the dialog
    // hears of it. The activation is the later step and goes first; the delete stays, leaving two
    // templates.
    e.main.document().undo();
    QCOMPARE(dialog.lstSprites->count(), 0);
    QCOMPARE(lines(dialog.lstSpriteTemplates).size(), 2);
    e.main.document().undo();
    // The temporary dialog lasts until the end of the statement, and its lines are copied out
    // before that.
    QCOMPARE(lines(dialog.lstSpriteTemplates),
             lines(frmSpriteEdit(e.main.document(), e.prompter, &e.main).lstSpriteTemplates));
    QCOMPARE(lines(dialog.lstSpriteTemplates).size(), 3);
    QVERIFY(noneSelected(dialog.lstSpriteTemplates));
    // Redoes the first of the two undone steps, which is the delete.
    e.main.document().redo();
    QCOMPARE(lines(dialog.lstSpriteTemplates).size(), 2);
    QCOMPARE(e.doc().DirtyFlags, qx::dirty::Sprites);
}

void SpriteEditTest::undoAndRedoStopAtAStepThatOpensAPath_data() {
    QTest::addColumn<QString>("setup");
    // What the designer does in the manager, in turn: undo, redo, redo by Ctrl+Shift+Z,
    // or a button on a template or an active sprite ("swap 0 1", "delete 1", ...).
    QTest::addColumn<QStringList>("actions");
    // The actions that the manager refuses, by their place in the list.
    QTest::addColumn<QList<int>>("refused");

    const QString blobPlatform = QStringLiteral("Platform after a Blob");
    const QString blobPlasma = QStringLiteral("Plasma of two places after a Blob");
    const QString platformBlob = QStringLiteral("Blob after a Platform");
    const QString platformUndone = QStringLiteral("Platform undone in the map");
    const QString allUndone = QStringLiteral("all undone in the map");
    // The last step of each setup is the place that finished a path, so the first undo already has
    // to be refused, and the action after it must work as if nothing had been asked.
    for (const char* action : {"swap 0 1", "delete 0", "delete 1", "activate 1"}) {
        QTest::addRow("%s: undo, %s", qPrintable(blobPlatform), action)
            << blobPlatform << QStringList{"undo", action} << QList<int>{0};
        QTest::addRow("%s: undo twice, %s", qPrintable(blobPlasma), action)
            << blobPlasma << QStringList{"undo", "undo", action} << QList<int>{0, 1};
    }
    // The Blob was made last, so undoing it opens no path and is allowed. The step before it
    // finished the Platform's path, and that undo is refused.
    QTest::newRow("Blob after a Platform: the Blob undone, then no further")
        << platformBlob << QStringList{"undo", "undo", "delete 0"} << QList<int>{1};
    // By place in the list: 0 deletes, 1 undoes the delete, 2 is refused, 3 and 4 redo and undo
    // it, 5 swaps, 6 undoes the swap, and 7 meets the same step as 2 and is refused again.
    QTest::newRow("Platform after a Blob: a delete undone and redone, then no further")
        << blobPlatform
        << QStringList{"delete 0", "undo", "undo", "redo", "undo", "swap 0 1", "undo", "undo"}
        << QList<int>{2, 7};
    // The refused undo must leave the undone activation available: the redo after it brings the
    // sprite back, and it can then be deactivated.
    QTest::newRow("Platform after a Blob: an activation undone, then no further")
        << blobPlatform << QStringList{"activate 1", "undo", "undo", "redo", "deactivate 0"}
        << QList<int>{2};
    // The next step to redo is the Platform's creation, which opens its path, so redo is refused.
    // The Delete then takes the Blob.
    QTest::newRow("Platform undone in the map: redo, delete")
        << platformUndone << QStringList{"redo", "delete 0"} << QList<int>{0};
    QTest::newRow("Platform undone in the map: Ctrl+Shift+Z, delete")
        << platformUndone << QStringList{"redo-shift", "delete 0"} << QList<int>{0};
    // The Blob's creation opens no path and can be redone, but the Platform's after it cannot.
    QTest::newRow("all undone in the map: the Blob redone, then no further")
        << allUndone << QStringList{"redo", "redo", "delete 0"} << QList<int>{1};
    // The Delete drops the steps that were undone: nothing is left to redo.
    QTest::newRow("all undone in the map: the Blob redone and deleted")
        << allUndone << QStringList{"redo", "delete 0", "redo", "undo", "undo", "redo", "redo"}
        << QList<int>{};
}

// A path is open only in the map view, never while the manager can change the template
// list under it: inside the manager undo and redo stop at a step that would open a path,
// and say so. Afterwards the map saves as one that qxm check finds nothing in, also after
// the next click on the map.
void SpriteEditTest::undoAndRedoStopAtAStepThatOpensAPath() {
    QFETCH(QString, setup);
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, refused);
    MapEditor e;
    makeTemplates(e, setup);
    // Each setup must end without an open path, so a path found open later was opened from the
    // dialog.
    QVERIFY(!e.state.placingPath());
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    QVERIFY(showActive(dialog));
    // Drops the questions asked while the templates were made. From here on message number k
    // belongs to refusal number k, which the last loop relies on.
    e.prompter.messages.clear();

    QStringList opened;
    QList<int> refusals;
    for (int i = 0; i < actions.size(); ++i) {
        const QStringList words = actions[i].split(u' ');
        const std::size_t told = e.prompter.messages.size();
        // A copy of the whole document, so a refusal that altered anything outside the sprite
        // lists would show too.
        const qx::MapDocument before = e.state.doc;
        if (words[0] == QLatin1String("undo"))
            QTest::keyClick(dialog.lstSpriteTemplates, Qt::Key_Z, Qt::ControlModifier);
        else if (words[0] == QLatin1String("redo"))
            QTest::keyClick(dialog.lstSpriteTemplates, Qt::Key_Y, Qt::ControlModifier);
        else if (words[0] == QLatin1String("redo-shift"))
            QTest::keyClick(dialog.lstSpriteTemplates, Qt::Key_Z,
                            Qt::ControlModifier | Qt::ShiftModifier);
        else {
            LineListView* list = words[0] == QLatin1String("deactivate")
                                     ? dialog.lstSprites
                                     : dialog.lstSpriteTemplates;
            list->setCurrentRow(words[1].toInt());
            if (words.size() > 2)
                e.prompter.inputs.push_back(words[2]);
            QPushButton* button = words[0] == QLatin1String("swap")       ? dialog.cmdSwap
                                  : words[0] == QLatin1String("delete")   ? dialog.cmdDelete
                                  : words[0] == QLatin1String("activate") ? dialog.cmdCreate
                                                                          : dialog.cmdDeactivate;
            click(button);
        }
        // Asked after each action, since a path opened by one step could be closed again by the
        // next.
        if (e.state.placingPath())
            opened << actions[i];
        // A new message marks a refusal. An undo or redo with no step left shows none and so is
        // not counted, as in the last row of the table.
        if (e.prompter.messages.size() > told) {
            refusals << i;
            // A refusal changes nothing.
            QVERIFY2(e.state.doc == before, qPrintable(actions[i]));
        }
    }
    QVERIFY(dialog.isVisible());
    dialog.close();
    // The next click of the sprite tool: a place for the path if one is open, else a Blob.
    e.prompter.answers = {MessageAnswer::Yes};
    e.setUp().CurrentItem = 0;
    // Saving directly would miss an editor that still believes a path is open; this click would
    // then add a place to a template that may have been deleted or moved.
    e.click(9, 9);
    QVERIFY(!e.state.placingPath());

    // The findings are joined into one string and compared with an empty one, so a failure prints
    // what was found.
    QCOMPARE(e.savedFindings().join(QStringLiteral("; ")), QString());
    QCOMPARE(opened.join(QStringLiteral(", ")), QString());
    QCOMPARE(refusals, refused);
    for (int i : refused) {
        const bool undo = actions[i] == QLatin1String("undo");
        // The position in refused gives the position among the messages: for refusals at 2 and 7,
        // action 7 has message 1. Messages from the later click and the save come behind these.
        const AskedMessage& m = e.prompter.messages[static_cast<std::size_t>(refused.indexOf(i))];
        QCOMPARE(m.text, undo ? QStringLiteral("The next step to undo opens a sprite path again. "
                                               "Close the Sprite Templates window and undo it "
                                               "in the map, where the path can be finished.")
                              : QStringLiteral("The next step to redo opens a sprite path. Close "
                                               "the Sprite Templates window and redo it in the "
                                               "map, where the path can be finished."));
        QCOMPARE(m.icon, MessageIcon::Warning);
    }
}

namespace {

// Views put off their layout, so pending events are handled and the layout is forced before the
// range is read; otherwise it could still be that of the earlier lines.
int sidewaysRange(QAbstractItemView& list) {
    QCoreApplication::processEvents();
    list.doItemsLayout();
    return list.horizontalScrollBar()->maximum();
}

// The list against a plain list of the same lines, in the same font and size, that lays
// out every line.
void scrollsAsAPlainList(LineListView* list, const char* when) {
    QListWidget plain;
    plain.setFont(list->font());
    // The range depends on the width of the view as well as on that of the lines, so both lists
    // must be equally large.
    plain.setFixedSize(list->size());
    plain.addItems(lines(list));
    plain.show();
    const int expected = sidewaysRange(plain);
    // The list may reach up to 2 pixels further than the plain one but not less far, as the end of
    // a line would then be out of reach: against 100, values from 100 to 102 pass.
    const int actual = sidewaysRange(*list);
    // Kerning can only make a laid-out line narrower than its letters side by side.
    QVERIFY2(actual >= expected && actual <= expected + 2,
             qPrintable(QStringLiteral("%1 %2: %3 against %4")
                            .arg(list->objectName(), when)
                            .arg(actual)
                            .arg(expected)));
}

} // namespace

// The widest line is measured from the records; after each action its width follows the
// lines as they are then, widest first deleted or deactivated included.
void SpriteEditTest::listsScrollSidewaysAsFarAsTheirWidestLine() {
    Editor e;
    e.doc().SpriteTemplates = distinctTemplates(12);
    // The widest line, with an unknown kind and negative numbers, second in the list.
    e.doc().SpriteTemplates.insert(1, record(200, -32768, -32768).record, {});
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();
    // The widest line comes from the record at place 1, so a width taken from the first or the
    // last line alone would be too small.
    scrollsAsAPlainList(dialog.lstSpriteTemplates, "opened");
    dialog.lstSpriteTemplates->setCurrentRow(1);
    click(dialog.cmdCreate);
    scrollsAsAPlainList(dialog.lstSprites, "activated");
    // Chosen again because Activate dropped the template selection.
    dialog.lstSpriteTemplates->setCurrentRow(1);
    click(dialog.cmdDelete);
    scrollsAsAPlainList(dialog.lstSpriteTemplates, "deleted the widest");
    dialog.lstSprites->setCurrentRow(0);
    // The list is empty after this, so the width of the removed line must not linger.
    click(dialog.cmdDeactivate);
    scrollsAsAPlainList(dialog.lstSprites, "deactivated the only one");
    // The first undo brings back the active sprite and the second the deleted template, so both
    // lists have their widest line again.
    e.main.document().undo();
    e.main.document().undo();
    scrollsAsAPlainList(dialog.lstSpriteTemplates, "undone");
    scrollsAsAPlainList(dialog.lstSprites, "undone");
    // Makes sure that the line really is wider than the view; with ranges of 0 on both sides the
    // comparisons would prove nothing.
    QVERIFY(dialog.lstSpriteTemplates->horizontalScrollBar()->maximum() > 0);
}

// The lines in view stay in their places: after a Delete or a Swap the list shows, from
// the same first line in view, the records now at those numbers.
void SpriteEditTest::actionsKeepTheScrollPosition() {
    Editor e;
    e.doc().SpriteTemplates = distinctTemplates(40);
    frmSpriteEdit dialog(e.main.document(), e.prompter, &e.main);
    dialog.show();
    QScrollBar* bar = dialog.lstSpriteTemplates->verticalScrollBar();
    // Far enough down among 40 lines that the list has to scroll to show it.
    dialog.lstSpriteTemplates->setCurrentRow(25);
    QCoreApplication::processEvents();
    const int position = bar->value();
    // At position 0 a list that jumped back to its top could not be told from one that stayed.
    QVERIFY(position > 0);

    click(dialog.cmdDelete);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), position);
    QCOMPARE(lines(dialog.lstSpriteTemplates)[25],
             frmSpriteEdit::templateLine(25, e.doc().SpriteTemplates[25]));

    dialog.lstSpriteTemplates->setCurrentRow(25);
    e.prompter.inputs.push_back(QStringLiteral("0"));
    click(dialog.cmdSwap);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), position);
}

// Supplies main() with a QApplication, which widgets need. The generated file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(SpriteEditTest)
#include "tst_spriteedit.moc"
