/*
 * Opens frmRobot on a fresh map, works its boxes, check boxes and buttons as a user would, and
 * checks what reaches the document. The outcome is read in three places: the stored RobotStats,
 * the document's dirty flags and its undo history. A test sets the statistics first, then opens
 * the dialog, because the dialog shows what the document held at that moment. Rows from the _data
 * slots feed the test of the same name, often as an Ending that end() turns into a click or a key.
 * Box numbers and field numbers are not the same, since two fields have no box.
 */
#include "app/frmmain.h"
#include "dialogs/frmrobot.h"
#include "document/dirtyflags.h"
#include "document/qxrked.h"
#include "support/editorfixture.h"
#include "support/keyboardfocus.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using Field = qx::RobotStats::Field;

namespace {

// The editor's shared state and frame, as the View menu finds them, with a new map.
struct Editor : EditorFixture {

    // Without a map set up there would be no known starting point: several tests rely on a new map
    // having no dirty flags, no undo step and no equipment.
    Editor() { setUpNewMap(main.document(), 20, 20); }

    // A reference straight into the shared state: writing through it marks nothing dirty and
    // records no undo step, which the checks for zero flags and an empty history count on.
    qx::RobotStats& stats() { return setUp().doc.RobotStats; }
    // Keep the returned dialog in a local declared after the Editor. Locals are destroyed in
    // reverse order, so the dialog then goes while the document, prompter and frame it was handed
    // still exist.
    std::unique_ptr<frmRobot> open() {
        return std::make_unique<frmRobot>(main.document(), prompter, &main);
    }
};

// Statistics with every field distinct, negative ones, a reserved value and equipment bits
// beyond the three the dialog shows.
qx::RobotStats sampleStats() {
    // Field i gets i * 100 - 700, so field 0 would hold -700, field 7 holds 0 and field 8 holds
    // 100. A value shown in the wrong box can thus be traced back to its field.
    qx::RobotStats stats;
    for (int i = 0; i < qx::RobotStats::FieldCount; ++i)
        stats.fields[i] = static_cast<std::int16_t>(i * 100 - 700);
    // The two ends of the 16-bit range, so that a round trip through the text boxes is tested at
    // both limits.
    stats[Field::X] = -32768;
    stats[Field::SaveY] = 32767;
    stats[Field::Reserved] = 9;
    // Seven bits set: the three the check boxes show, and four that an OK has to drop.
    stats[Field::Equipment] = 0x7F;
    return stats;
}

// Types into a box as the user does: select all, then the keys.
void retype(QLineEdit* box, const QString& text) {
    // The Delete key clears the box by itself, so an empty `text` leaves it empty instead of
    // leaving the old number selected. Real key events also make QLineEdit emit textEdited, which
    // setText() would not.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// The first two have to accept the dialog, the other three to reject it; the _data slots pick
// their rows along that line.
enum class Ending { OkButton, Enter, CancelButton, Escape, CloseBox };

// Show the dialog before ending it this way: QDialog passes Enter only to a default button that is
// visible, and the callers check afterwards that the dialog has been hidden.
void end(frmRobot& dialog, Ending ending) {
    switch (ending) {
    case Ending::OkButton:
        dialog.cmdOK->click();
        break;
    case Ending::Enter:
        // Sent to a text box, not to the button: QLineEdit lets Return through to the dialog,
        // which then clicks its default button.
        QTest::keyClick(dialog.txtRobot[0], Qt::Key_Return);
        break;
    case Ending::CancelButton:
        dialog.Command1->click();
        break;
    case Ending::Escape:
        QTest::keyClick(dialog.txtRobot[0], Qt::Key_Escape);
        break;
    case Ending::CloseBox:
        dialog.close();
        break;
    }
}

} // namespace

// Lets an Ending travel through QTest::addColumn and QFETCH. The macro has to stand at global
// scope, hence after the unnamed namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(Ending)

class RobotTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, except those ending in _data, which it calls first
    // to fill the table for the slot they are named after.
    void showsTheStatisticsAsTheyAre();
    void controlsStandInTheirRows();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void okAtOnceKeepsTheNumbersButNormalisesTheRest_data();
    void okAtOnceKeepsTheNumbersButNormalisesTheRest();
    void typingTheOldValueBackCountsAsAChange();
    void gunAloneStoresTwo();
    void typedTextsAreReadByTheirLeadingNumber_data();
    void typedTextsAreReadByTheirLeadingNumber();
    void numbersOutsideTheFieldAreRefused_data();
    void numbersOutsideTheFieldAreRefused();
    void focusedCancelTakesTheKey_data();
    void focusedCancelTakesTheKey();
    void enterInABoxIsOkAfterAVisitToTheButtons();
    void anOkThatChangesIsOneStep();
    void anOkThatStoresTheSameValuesIsNoStep();
    void anOkThatOnlyDropsHiddenValuesMarksNothing();
};

void RobotTest::showsTheStatisticsAsTheyAre() {
    Editor editor;
    editor.stats() = sampleStats();
    // Pick axe and jet pack without the gun, so the three check boxes cannot all show the same
    // state; 0x40 belongs to none of them and must not disturb them.
    editor.stats()[Field::Equipment] = qx::RobotStats::PickAxe | qx::RobotStats::JetPack | 0x40;
    editor.stats()[Field::Lives] = -5;
    const auto dialog = editor.open();

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Robot Statistics"));
    // By box number. The series jumps from -400 to -200 and from 1200 to 1400: -300 and 1300 would
    // fall on the reserved field and the equipment, which have no box. From box 4 on the field
    // number is therefore one more than the box number, and from box 19 on two more.
    const QStringList expected = {"-32768", "-600", "-500", "-400", "-200", "-100", "0",
                                  "100",    "200",  "300",  "400",  "500",  "600",  "700",
                                  "800",    "900",  "-5",   "1100", "1200", "1400", "32767"};
    for (int i = 0; i < frmRobot::BoxCount; ++i)
        QCOMPARE(dialog->txtRobot[i]->text(), expected[i]);
    QVERIFY(dialog->chkRobot[0]->isChecked());
    QVERIFY(!dialog->chkRobot[1]->isChecked());
    QVERIFY(dialog->chkRobot[2]->isChecked());
    // Filling the boxes and check boxes on opening must not count as the user's change, not even
    // with an equipment bit that no check box shows.
    QVERIFY(!dialog->Changed());
}

// Rows as the user reads them, left to right; each label stands right-aligned to the left
// of its box, and every check box carries its caption on the left of the box.
void RobotTest::controlsStandInTheirRows() {
    Editor editor;
    const auto dialog = editor.open();
    const QList<QStringList> rows = {{"X:", "Y:", "X Vel:", "Y Vel:"},
                                     {"Red:", "Green:", "Blue:", "Black"},
                                     {"AllKeys:", "Wrench:", "Bombs:", "Fuel:"},
                                     {"Gold:", "Energy:", "Magnet:", "Swords:"},
                                     {"Lives:", "Power:", "Max Powr:", "Pick Axe:"},
                                     {"Save X:", "Save Y:", "Gun:", "Jet Pack:"}};
    // The 21 labels and 3 check boxes together make up the 24 captions of the six rows above.
    std::vector<QWidget*> captioned;
    for (int i = 0; i < frmRobot::BoxCount; ++i)
        captioned.push_back(dialog->lblRobot[i]);
    for (QCheckBox* check : dialog->chkRobot)
        captioned.push_back(check);
    auto caption = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        // The cast holds because `captioned` contains labels and check boxes only.
        return static_cast<QCheckBox*>(w)->text();
    };
    // Looks for the exact caption, colon included. A caption that is not there ends the whole test
    // program through qFatal, so callers need not test for null.
    auto find = [&](const QString& text) -> QWidget* {
        for (QWidget* w : captioned)
            if (caption(w) == text)
                return w;
        qFatal("no control captioned %s", qPrintable(text));
    };

    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            // Each control is held against the first of its row for its height and against the top
            // row for its column. For a check box this is the left edge of its caption, which
            // lines up with the labels.
            QWidget* w = find(rows[r][c]);
            QCOMPARE(w->y(), find(rows[r][0])->y());
            QCOMPARE(w->x(), find(rows[0][c])->x());
            if (r > 0)
                QVERIFY(w->y() > find(rows[r - 1][0])->y());
        }
    for (int i = 0; i < frmRobot::BoxCount; ++i) {
        QLabel* label = dialog->lblRobot[i];
        QLineEdit* box = dialog->txtRobot[i];
        QCOMPARE(box->objectName(), QStringLiteral("txtRobot%1").arg(i));
        QCOMPARE(label->objectName(), QStringLiteral("lblRobot%1").arg(i));
        QVERIFY(label->alignment() & Qt::AlignRight);
        QCOMPARE(label->y(), box->y());
        // right() is the last column inside the label, x + width - 1. A label at 10 that is 40
        // wide ends at 49, so a box at 50 passes and the two cannot overlap.
        QVERIFY(label->geometry().right() < box->x());
    }
    for (QCheckBox* check : dialog->chkRobot)
        QCOMPARE(check->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(dialog->chkRobot[0]->objectName(), QStringLiteral("chkRobot0"));
    QVERIFY(dialog->cmdOK->isDefault());
    QCOMPARE(dialog->cmdOK->text(), QStringLiteral("OK"));
    QCOMPARE(dialog->Command1->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog->cmdOK->y() < dialog->Command1->y());
    // Box 3 ends the top row, so the buttons have to stand to the right of the boxes.
    QVERIFY(dialog->cmdOK->x() > dialog->txtRobot[3]->geometry().right());
}

void RobotTest::cancelStoresNothing_data() {
    QTest::addColumn<Ending>("ending");
    QTest::newRow("Cancel button") << Ending::CancelButton;
    QTest::newRow("Escape") << Ending::Escape;
    QTest::newRow("close box") << Ending::CloseBox;
}

void RobotTest::cancelStoresNothing() {
    QFETCH(Ending, ending);
    Editor editor;
    editor.stats() = sampleStats();
    const auto dialog = editor.open();
    dialog->show();
    // A box and a check box are both altered, so a dialog that wrote either of them to the
    // document before OK would be caught by the comparison below.
    retype(dialog->txtRobot[16], QStringLiteral("99"));
    dialog->chkRobot[1]->click();

    end(*dialog, ending);

    // Rejected is also the result of a dialog that has not ended yet; being hidden is what shows
    // that this one did.
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(editor.stats(), sampleStats());
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

void RobotTest::okAtOnceKeepsTheNumbersButNormalisesTheRest_data() {
    QTest::addColumn<Ending>("ending");
    QTest::newRow("OK button") << Ending::OkButton;
    QTest::newRow("Enter") << Ending::Enter;
}

void RobotTest::okAtOnceKeepsTheNumbersButNormalisesTheRest() {
    QFETCH(Ending, ending);
    Editor editor;
    editor.stats() = sampleStats();
    const auto dialog = editor.open();
    dialog->show();

    end(*dialog, ending);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Every field with a box comes back unchanged, the limits included. The reserved 9 becomes 0,
    // and 0x7F keeps only its three shown bits, which gives 7.
    qx::RobotStats expected = sampleStats();
    expected[Field::Reserved] = 0;
    expected[Field::Equipment] = 7;
    QCOMPARE(editor.stats(), expected);
    // Dropping hidden values is not a change made by the user, so no flag is set although the
    // stored statistics differ from before.
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
    QVERIFY(editor.prompter.messages.empty());
}

void RobotTest::typingTheOldValueBackCountsAsAChange() {
    Editor editor;
    editor.stats()[Field::Lives] = 3;
    // A flag that is already set shows that OK adds its own to the others instead of overwriting
    // them.
    editor.main.document().markDirty(qx::dirty::IconMap);
    const auto dialog = editor.open();
    QLineEdit* lives = dialog->txtRobot[16];
    // Moves the cursor behind the 3 without selecting anything, so Backspace removes the digit and
    // the next key puts it back. Changed() thus remembers that there was typing; it does not
    // compare values.
    lives->end(false);
    QTest::keyClick(lives, Qt::Key_Backspace);
    QTest::keyClick(lives, '3');
    QVERIFY(dialog->Changed());

    dialog->cmdOK->click();

    QCOMPARE(editor.stats()[Field::Lives], 3);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::IconMap | qx::dirty::RobotStatistics);
}

void RobotTest::gunAloneStoresTwo() {
    Editor editor;
    const auto dialog = editor.open();
    dialog->show();
    QTest::mouseClick(dialog->chkRobot[1], Qt::LeftButton);
    QVERIFY(dialog->Changed());

    dialog->cmdOK->click();

    // Equality, not a test of one bit: the two check boxes left alone must add nothing.
    QCOMPARE(editor.stats()[Field::Equipment], qx::RobotStats::Gun);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::RobotStatistics);
}

void RobotTest::typedTextsAreReadByTheirLeadingNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // Blanks and tabs are skipped even between digits, reading stops at the first character that
    // cannot belong to a number, and no number at all gives 0. Halves go to the even neighbour:
    // 2.5 becomes 2, 3.5 becomes 4.
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("trailing words") << "12 apples" << 12;
    QTest::newRow("blank inside") << "1 2" << 12;
    QTest::newRow("tabs and blanks around") << "\t 7 " << 7;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no number") << "abc" << 0;
    QTest::newRow("negative") << "-5" << -5;
    QTest::newRow("half goes down to even") << "2.5" << 2;
    QTest::newRow("half goes up to even") << "3.5" << 4;
    QTest::newRow("negative half") << "-2.5" << -2;
    QTest::newRow("smallest") << "-32768" << -32768;
    QTest::newRow("largest, rounded down") << "32767.4" << 32767;
    QTest::newRow("exponent") << "1.5e3" << 1500;
}

void RobotTest::typedTextsAreReadByTheirLeadingNumber() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Editor editor;
    // None of the rows stores 77, so a box that was not read cannot pass for one that was.
    editor.stats()[Field::Wrench] = 77;
    const auto dialog = editor.open();
    retype(dialog->txtRobot[9], typed);

    dialog->cmdOK->click();

    QCOMPARE(editor.stats()[Field::Wrench], stored);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::RobotStatistics);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void RobotTest::numbersOutsideTheFieldAreRefused_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    // The message begins with the caption of the box as it stands, which is why Black has no
    // colon. The range is tested after rounding: 32767.5 goes to the even 32768 and is refused,
    // while 32767.4 would be taken.
    QTest::newRow("too large") << 16 << "40000" << int(Field::Lives)
                               << "Lives: must be between -32768 and 32767.";
    QTest::newRow("too small") << 0 << "-32769" << int(Field::X)
                               << "X: must be between -32768 and 32767.";
    QTest::newRow("rounds out of range")
        << 7 << "32767.5" << int(Field::Black) << "Black must be between -32768 and 32767.";
    QTest::newRow("huge exponent")
        << 20 << "1e999" << int(Field::SaveY) << "Save Y: must be between -32768 and 32767.";
}

void RobotTest::numbersOutsideTheFieldAreRefused() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(int, field);
    QFETCH(QString, message);
    Editor editor;
    editor.stats() = sampleStats();
    const auto dialog = editor.open();
    dialog->show();
    // A valid change in another box, before and after the bad one, must not be stored.
    retype(dialog->txtRobot[box == 0 ? 1 : 0], QStringLiteral("5"));
    retype(dialog->txtRobot[box], typed);
    // The sample has the gun, so this click takes it away; it is a further valid change that a
    // refused OK must hold back.
    dialog->chkRobot[1]->click();

    dialog->cmdOK->click();

    QVERIFY(dialog->isVisible());
    QCOMPARE(editor.prompter.messages.size(), std::size_t{1});
    // Only reached with exactly one message, because a failed QCOMPARE leaves the test function.
    const AskedMessage& asked = editor.prompter.messages.front();
    QCOMPARE(asked.text, message);
    QCOMPARE(asked.icon, MessageIcon::Warning);
    QCOMPARE(asked.buttons, MessageButtons::Ok);
    QCOMPARE(dialog->txtRobot[box]->text(), typed);
    // QWidget::focusWidget() tells which child was last given the focus, so this works even if the
    // window is not the active one.
    QCOMPARE(dialog->focusWidget(), dialog->txtRobot[box]);
    QCOMPARE(editor.stats(), sampleStats());
    QCOMPARE(editor.state.doc.DirtyFlags, 0);

    // Put right, the same dialog takes OK.
    retype(dialog->txtRobot[box], QStringLiteral("-1"));
    dialog->cmdOK->click();
    QVERIFY(!dialog->isVisible());
    // The column carries the field as a plain int, since only Ending is registered as a metatype
    // here.
    QCOMPARE(editor.stats()[static_cast<Field>(field)], -1);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::RobotStatistics);
}

void RobotTest::focusedCancelTakesTheKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

// OK is the default button, but a focused Cancel takes Enter as it takes Space.
void RobotTest::focusedCancelTakesTheKey() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Editor editor;
    editor.stats() = sampleStats();
    const auto dialog = editor.open();
    // Focus moves by Tab only in an active window, so the test stops here if the dialog does not
    // become active.
    QVERIFY(showActive(*dialog));
    dialog->txtRobot[20]->setFocus();
    retype(dialog->txtRobot[20], QStringLiteral("99"));
    QVERIFY(tabTo(dialog->Command1));
    // In a QDialog a push button with autoDefault becomes the default while it has the focus, so
    // Enter now belongs to Cancel.
    QVERIFY(!dialog->cmdOK->isDefault());

    QVERIFY(pressOnFocus(Qt::Key(key), Qt::KeyboardModifiers(modifiers)));

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(editor.stats(), sampleStats());
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

void RobotTest::enterInABoxIsOkAfterAVisitToTheButtons() {
    Editor editor;
    const auto dialog = editor.open();
    QVERIFY(showActive(*dialog));
    dialog->txtRobot[20]->setFocus();
    QVERIFY(tabTo(dialog->Command1));
    // Tab goes round to the first box.
    QVERIFY(tabTo(dialog->txtRobot[0]));
    // Once the focus leaves the buttons, the dialog hands the default back to OK; without that,
    // Enter in a box would still cancel.
    QVERIFY(dialog->cmdOK->isDefault());
    retype(dialog->txtRobot[0], QStringLiteral("42"));

    QVERIFY(pressOnFocus(Qt::Key_Return));

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(editor.stats()[Field::X], 42);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::RobotStatistics);
}

// Boxes and a check box changed in one opening, then OK: one step, undone and redone whole.
void RobotTest::anOkThatChangesIsOneStep() {
    Editor editor;
    editor.stats() = sampleStats();
    const qx::RobotStats before = editor.stats();
    const auto dialog = editor.open();
    dialog->show();
    retype(dialog->txtRobot[0], QStringLiteral("12"));
    retype(dialog->txtRobot[16], QStringLiteral("9"));
    QTest::mouseClick(dialog->chkRobot[1], Qt::LeftButton);
    dialog->cmdOK->click();
    const qx::RobotStats after = editor.stats();
    QCOMPARE(after[Field::X], 12);
    QCOMPARE(after[Field::Lives], 9);

    editor.main.document().undo();
    QCOMPARE(editor.stats(), before);
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
    // A single undo has emptied the history, so the two boxes and the check box were recorded
    // together.
    QVERIFY(!editor.main.document().canUndo());
    editor.main.document().redo();
    QCOMPARE(editor.stats(), after);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::RobotStatistics);
}

// An OK after typing the same value back still counts as a change, but there is nothing
// to undo; an OK without typing leaves the history as it was.
void RobotTest::anOkThatStoresTheSameValuesIsNoStep() {
    Editor editor;
    editor.stats()[Field::Lives] = 3;
    {
        // The block destroys this first dialog before the second one opens, so the second starts
        // without any memory of typing.
        const auto dialog = editor.open();
        dialog->cmdOK->click();
    }
    QVERIFY(!editor.main.document().canUndo());
    QCOMPARE(editor.state.doc.DirtyFlags, 0);

    const auto dialog = editor.open();
    retype(dialog->txtRobot[16], QStringLiteral("3"));
    dialog->cmdOK->click();
    QVERIFY(!editor.main.document().canUndo());
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::RobotStatistics);
}

// OK drops the reserved field and the equipment bits the dialog does not show; that is no
// edit of the user's, but an undo still puts them back.
void RobotTest::anOkThatOnlyDropsHiddenValuesMarksNothing() {
    Editor editor;
    editor.stats() = sampleStats();
    const auto dialog = editor.open();
    dialog->cmdOK->click();
    QCOMPARE(editor.stats()[Field::Reserved], 0);
    QCOMPARE(editor.state.doc.DirtyFlags, 0);

    // Brings back the reserved 9 and all of 0x7F, which proves that the OK was recorded even
    // though it marked nothing.
    editor.main.document().undo();
    QCOMPARE(editor.stats(), sampleStats());
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

// Supplies main() with an application object. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RobotTest)
#include "tst_robot.moc"
