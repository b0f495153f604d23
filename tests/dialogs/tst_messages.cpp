/*
 * Drives the message editor dialog over a new map and checks after key, mouse, clipboard or direct
 * edits that the stored bytes, the list line, the text box and the dirty flags agree. Each test
 * builds its own Editor, may seed messages through it, opens the dialog, picks a row and acts on
 * the widgets, then reads the result back from the document and not just from the screen. The
 * Editor must be declared before the dialog so that the dialog is destroyed first. Later tests
 * cover undo, where one stay on a message forms one document step while the text box keeps an undo
 * of its own.
 */
#include "app/frmmain.h"
#include "dialogs/frmmessages.h"
#include "dialogs/linetextbox.h"
#include "document/dirtyflags.h"
#include "document/qxrked.h"
#include "support/editorfixture.h"
#include "support/keyboardfocus.h"

#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The editor's shared state and frame, as the View menu finds them, with a new map.
struct Editor : EditorFixture {

    Editor() { setUpNewMap(main.document(), 20, 20); }

    // The view owns no bytes, so a test that edits afterwards compares through stored(), which
    // copies them.
    std::string_view message(int index) const { return state.doc.MessageTable[index]; }
    // Seeding leaves no dirty bit and no undo step: tests that seed and only look expect
    // DirtyFlags 0, and eachVisitIsOneStepUndoneFromTheList expects canUndo() to be false once its
    // own steps are undone.
    void setMessage(int index, std::string_view text) { setUp().doc.MessageTable.set(index, text); }
    // The caller owns the dialog, which works on this fixture's frame and document and so must not
    // outlive it.
    std::unique_ptr<frmMessages> open() {
        return std::make_unique<frmMessages>(main.document(), &main);
    }
};

// Copies by length rather than up to a terminator, so the comparison covers each stored byte. An
// empty message compares equal to QByteArray().
QByteArray stored(Editor& editor, int index) {
    const std::string_view text = editor.message(index);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Changes the row without a mouse or key event, so it also works while the dialog is hidden.
// Selecting the row that is already current changes nothing, which is why tests of row 0 rely on
// the dialog opening there.
void select(frmMessages& dialog, int row) {
    dialog.lstMessages->setCurrentRow(row);
}

// Every byte value but the ones a single-line text box cannot keep as they are.
std::string everyByte() {
    // Holds 255 bytes, 1 to 255, with CR and LF among them; zero is left out.
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach 256.
    for (int b = 1; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test: it fills the table of rows for the test with the same name before the suffix, so the
// two must be renamed together.
class MessagesTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithEveryMessageAndNothingChanged();
    void showingStoredBytesMarksNothing();
    void typingStoresAndRewritesTheLine();
    void typingAndDeletingKeepsTheBit();
    void selectingAnotherLineShowsItAndMovesTheFocus();
    void keyboardSelectionShowsTheMessage();
    void clearingLeavesAnEmptyMessage();
    void reopeningShowsTheEdits();
    void lengthIsBoundedByTheFile_data();
    void lengthIsBoundedByTheFile();
    void charactersOutsideTheSetAreRefused_data();
    void charactersOutsideTheSetAreRefused();
    void theListKeepsOneSelectedLine();
    void escapeDoesNotClose();
    void focusedCloseTakesEnterAndSpace_data();
    void focusedCloseTakesEnterAndSpace();
    void enterInTheBoxDoesNotCloseAfterAVisitToClose();
    void pastedLinesBecomeOneLine_data();
    void pastedLinesBecomeOneLine();
    void aLineBreakFromTheFileStaysWhenTheMessageIsEditedElsewhere();
    void aLongMessageShowsItsStartInTheList_data();
    void aLongMessageShowsItsStartInTheList();
    void typingInALongMessageKeepsTheWholeText();
    void aLongMessageIsLaidOutOnlyWhereItShows_data();
    void aLongMessageIsLaidOutOnlyWhereItShows();
    void eachVisitIsOneStepUndoneFromTheList();
    void closingEndsTheVisit();
    void lookingAtAnotherMessageEndsTheVisit();
    void undoKeysInTheBoxUndoItsText();
    void accessKeysWorkFromTheBox_data();
    void accessKeysWorkFromTheBox();
};

void MessagesTest::opensWithEveryMessageAndNothingChanged() {
    Editor editor;
    editor.setMessage(0, "Welcome");
    editor.setMessage(7, "Find the key");
    const auto dialog = editor.open();

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Messages"));
    QCOMPARE(dialog->cmdClose->text(), QStringLiteral("&Close"));
    QCOMPARE(dialog->lstMessages->count(), 256);
    for (int i = 0; i < 256; ++i) {
        // An empty message still gets its number, colon and blank, so row 5 reads "5: " with the
        // blank at the end.
        const QString expected = i == 0   ? QStringLiteral("0: Welcome")
                                 : i == 7 ? QStringLiteral("7: Find the key")
                                          : QString::number(i) + QStringLiteral(": ");
        QCOMPARE(dialog->lstMessages->item(i)->text(), expected);
    }
    QCOMPARE(dialog->lstMessages->currentRow(), 0);
    // The current row and the selection are separate states in a QListWidget, so both are checked.
    QCOMPARE(dialog->lstMessages->selectedItems(), {dialog->lstMessages->item(0)});
    QCOMPARE(dialog->CurrentIndex(), 0);
    QCOMPARE(dialog->txtMessage->text(), QStringLiteral("Welcome"));
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
    // Null means that no override cursor, such as a wait cursor, is left behind once the dialog
    // has opened.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Messages read from a file may hold any byte; showing them must not rewrite them.
void MessagesTest::showingStoredBytesMarksNothing() {
    Editor editor;
    editor.setMessage(0, everyByte());
    // The blank after \x80 also ends the escape; without it the 5 would be read as another hex
    // digit. Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so
    // reading the text as Latin-1 would fail here.
    editor.setMessage(1, "Caf\xE9 \x80 5");
    const auto dialog = editor.open();
    select(*dialog, 1);
    QCOMPARE(dialog->txtMessage->text(), QStringLiteral("Café € 5"));
    QCOMPARE(dialog->lstMessages->item(1)->text(), QStringLiteral("1: Café € 5"));
    // Loads message 0 into the box a second time, after the first showing when the dialog opened.
    // Neither showing may count as an edit.
    select(*dialog, 0);

    QCOMPARE(editor.state.doc.DirtyFlags, 0);
    QCOMPARE(stored(editor, 0), QByteArray::fromStdString(everyByte()));
    QCOMPARE(stored(editor, 1), QByteArray("Caf\xE9 \x80 5"));
}

void MessagesTest::typingStoresAndRewritesTheLine() {
    Editor editor;
    // Sets an unrelated bit first, so the check below fails if typing overwrites the flags instead
    // of adding its own bit.
    editor.main.document().markDirty(qx::dirty::Sprites);
    const auto dialog = editor.open();
    select(*dialog, 3);

    QTest::keyClick(dialog->txtMessage, 'a');

    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::Sprites | qx::dirty::Messages);
    QCOMPARE(stored(editor, 3), QByteArray("a"));
    QCOMPARE(dialog->lstMessages->item(3)->text(), QStringLiteral("3: a"));
    QCOMPARE(dialog->lstMessages->currentRow(), 3);
    QCOMPARE(dialog->lstMessages->selectedItems(), {dialog->lstMessages->item(3)});
    // The neighbours of row 3 must keep their lines when it is rewritten.
    QCOMPARE(dialog->lstMessages->item(2)->text(), QStringLiteral("2: "));
    QCOMPARE(dialog->lstMessages->item(4)->text(), QStringLiteral("4: "));
}

void MessagesTest::typingAndDeletingKeepsTheBit() {
    Editor editor;
    editor.setMessage(3, "Door");
    const auto dialog = editor.open();
    select(*dialog, 3);
    // False means move without selecting; a selection would be replaced by the typed letter.
    dialog->txtMessage->end(false);

    QTest::keyClick(dialog->txtMessage, 's');
    QTest::keyClick(dialog->txtMessage, Qt::Key_Backspace);

    QCOMPARE(stored(editor, 3), QByteArray("Door"));
    QCOMPARE(dialog->lstMessages->item(3)->text(), QStringLiteral("3: Door"));
    // The bit records that an edit took place, not that the text differs: "Door" is back as it
    // was, yet the flag stays. Only undoing the document's steps clears it, as
    // eachVisitIsOneStepUndoneFromTheList shows.
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::Messages);
}

void MessagesTest::selectingAnotherLineShowsItAndMovesTheFocus() {
    Editor editor;
    editor.setMessage(5, "Find the key");
    const auto dialog = editor.open();
    dialog->show();
    select(*dialog, 2);
    QTest::keyClicks(dialog->txtMessage, QStringLiteral("Hello"));
    // Takes the focus away from the box first, so that the click has to bring it back.
    dialog->lstMessages->setFocus();

    QListWidget* list = dialog->lstMessages;
    const QRect line5 = list->visualItemRect(list->item(5));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line5.center());

    QCOMPARE(list->currentRow(), 5);
    QCOMPARE(dialog->CurrentIndex(), 5);
    QCOMPARE(dialog->txtMessage->text(), QStringLiteral("Find the key"));
    // The dialog's focusWidget() names the child that has or would get the focus, so this holds
    // even if the window was never activated, where hasFocus() would be false.
    QCOMPARE(dialog->focusWidget(), dialog->txtMessage);
    QCOMPARE(stored(editor, 2), QByteArray("Hello"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("2: Hello"));
    QCOMPARE(stored(editor, 5), QByteArray("Find the key"));
}

void MessagesTest::keyboardSelectionShowsTheMessage() {
    Editor editor;
    editor.setMessage(1, "Second");
    const auto dialog = editor.open();
    // The dialog opens on row 0, so one Down leads to row 1.
    QTest::keyClick(dialog->lstMessages, Qt::Key_Down);
    QCOMPARE(dialog->CurrentIndex(), 1);
    QCOMPARE(dialog->txtMessage->text(), QStringLiteral("Second"));
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

void MessagesTest::clearingLeavesAnEmptyMessage() {
    Editor editor;
    editor.setMessage(12, "Old text");
    const auto dialog = editor.open();
    select(*dialog, 12);

    dialog->txtMessage->selectAll();
    QTest::keyClick(dialog->txtMessage, Qt::Key_Delete);

    QCOMPARE(stored(editor, 12), QByteArray());
    QCOMPARE(dialog->lstMessages->item(12)->text(), QStringLiteral("12: "));
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::Messages);
}

void MessagesTest::reopeningShowsTheEdits() {
    Editor editor;
    {
        const auto dialog = editor.open();
        select(*dialog, 7);
        // The blanks at both ends are part of the test: nothing may trim them. The line for row 7
        // therefore has three blanks after the colon, one from the prefix and two from the text.
        QTest::keyClicks(dialog->txtMessage, QStringLiteral("  Mind the gap "));
        // Shown first, because a dialog that was never visible would pass the check after the
        // click without closing.
        dialog->show();
        dialog->cmdClose->click();
        QVERIFY(!dialog->isVisible());
    }
    // The first dialog is destroyed by now, so what this one shows can only come from the
    // document.
    const auto again = editor.open();
    QCOMPARE(again->lstMessages->item(7)->text(), QStringLiteral("7:   Mind the gap "));
    select(*again, 7);
    QCOMPARE(again->txtMessage->text(), QStringLiteral("  Mind the gap "));
    QCOMPARE(stored(editor, 7), QByteArray("  Mind the gap "));
}

void MessagesTest::lengthIsBoundedByTheFile_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("after");
    // From 32766 one more character fits and gives 32767; from 32767 the same character is
    // dropped. The last row inserts 40000 characters and keeps the first 32767, so text that is
    // too long is cut, not refused as a whole.
    QTest::newRow("one below the limit") << 32766 << QStringLiteral("b") << 32767;
    QTest::newRow("at the limit") << 32767 << QStringLiteral("b") << 32767;
    QTest::newRow("a long paste into an empty message") << 0 << QString(40000, u'p') << 32767;
}

void MessagesTest::lengthIsBoundedByTheFile() {
    QFETCH(int, before);
    QFETCH(QString, typed);
    QFETCH(int, after);
    Editor editor;
    editor.setMessage(0, std::string(static_cast<std::size_t>(before), 'a'));
    const auto dialog = editor.open();
    dialog->txtMessage->end(false);

    // Inserts the text as a single edit, so the limit has to hold for a whole block and not just
    // for one key at a time.
    dialog->txtMessage->insert(typed);

    QCOMPARE(dialog->txtMessage->maxLength(), 32767);
    QCOMPARE(dialog->txtMessage->text().size(), after);
    QCOMPARE(static_cast<int>(editor.message(0).size()), after);
    // The line shows the message's start only.
    QCOMPARE(dialog->lstMessages->item(0)->text(),
             QStringLiteral("0: ") + QString(200, typed.size() > 1 ? u'p' : u'a') + u'…');
}

void MessagesTest::charactersOutsideTheSetAreRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes"); // what is stored; empty when refused
    QTest::newRow("e acute") << QStringLiteral("é") << QByteArray("\xE9");
    QTest::newRow("euro sign") << QStringLiteral("€") << QByteArray("\x80");
    // Windows-1252 assigns no character to 0x81. It passes through as the control character U+0081
    // and comes back as the same byte.
    QTest::newRow("unassigned byte as its control") << QString(QChar(0x81)) << QByteArray("\x81");
    QTest::newRow("greek omega") << QStringLiteral("Ω") << QByteArray();
    // This character takes two QChars, a surrogate pair, and neither half may be stored.
    QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600") << QByteArray();
    // One character that has no byte refuses the whole insertion: "abc" and "def" are not kept
    // either.
    QTest::newRow("a paste with one such character") << QStringLiteral("abcΩdef") << QByteArray();
}

void MessagesTest::charactersOutsideTheSetAreRefused() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    Editor editor;
    const auto dialog = editor.open();
    select(*dialog, 3);

    dialog->txtMessage->insert(typed);

    QCOMPARE(stored(editor, 3), bytes);
    QCOMPARE(dialog->txtMessage->text(), bytes.isEmpty() ? QString() : typed);
    QCOMPARE(dialog->lstMessages->item(3)->text(),
             QStringLiteral("3: ") + (bytes.isEmpty() ? QString() : typed));
    // A refused insertion is no edit, so it must leave the flags at 0.
    QCOMPARE(editor.state.doc.DirtyFlags, bytes.isEmpty() ? 0 : qx::dirty::Messages);
}

void MessagesTest::theListKeepsOneSelectedLine() {
    Editor editor;
    const auto dialog = editor.open();
    select(*dialog, 4);
    QListWidget* list = dialog->lstMessages;
    const QRect line4 = list->visualItemRect(list->item(4));
    // In Qt's item views Ctrl+click on a selected line can take it out of the selection. Here the
    // line must stay selected, so that the box and the list keep pointing at the same message.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, line4.center());
    QCOMPARE(list->selectedItems(), {list->item(4)});
    QCOMPARE(dialog->CurrentIndex(), 4);
}

// A plain QDialog closes on Escape and presses its default button on Return. Neither may end the
// editing while the focus is in the text box.
void MessagesTest::escapeDoesNotClose() {
    Editor editor;
    const auto dialog = editor.open();
    dialog->show();
    QTest::keyClick(dialog->txtMessage, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QTest::keyClick(dialog->txtMessage, Qt::Key_Return);
    QVERIFY(dialog->isVisible());
}

void MessagesTest::focusedCloseTakesEnterAndSpace_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void MessagesTest::focusedCloseTakesEnterAndSpace() {
    QFETCH(int, key);
    Editor editor;
    const auto dialog = editor.open();
    QVERIFY(showActive(*dialog));
    dialog->txtMessage->setFocus();
    // Moves the focus by keyboard, which needs the active window obtained above. The key press
    // that follows names no widget: it goes to whichever one has the focus.
    QVERIFY(tabTo(dialog->cmdClose));

    QVERIFY(pressOnFocus(Qt::Key(key)));

    QVERIFY(!dialog->isVisible());
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

// Close is no default button, not even after it had the focus.
void MessagesTest::enterInTheBoxDoesNotCloseAfterAVisitToClose() {
    Editor editor;
    const auto dialog = editor.open();
    QVERIFY(showActive(*dialog));
    dialog->txtMessage->setFocus();
    QVERIFY(tabTo(dialog->cmdClose));
    QVERIFY(tabTo(dialog->txtMessage));

    QVERIFY(pressOnFocus(Qt::Key_Return));

    QVERIFY(dialog->isVisible());
    // In a QDialog an auto-default button becomes the default while it has the focus, so this is
    // checked after Close had the focus and lost it.
    QVERIFY(!dialog->cmdClose->isDefault());
}

// Each line break in pasted text becomes one blank, and CR LF counts as one break. In
// "a\r\n\r\nb\n\rc" there are two pairs before b, then LF and CR as two separate breaks, which
// gives "a  b  c". The cursor ends behind the paste: "far to the " has 11 characters, so from
// position 3 it lands on 14.
void MessagesTest::pastedLinesBecomeOneLine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("cursorAfter");
    QTest::newRow("two lines, CR LF")
        << QByteArray() << 0 << "Find the\r\nkey" << QByteArray("Find the key") << 12;
    QTest::newRow("two lines, LF")
        << QByteArray() << 0 << "Find the\nkey" << QByteArray("Find the key") << 12;
    QTest::newRow("two lines, CR")
        << QByteArray() << 0 << "Find the\rkey" << QByteArray("Find the key") << 12;
    QTest::newRow("each break one blank")
        << QByteArray() << 0 << "a\r\n\r\nb\n\rc" << QByteArray("a  b  c") << 7;
    QTest::newRow("into the middle") << QByteArray("Go left") << 3 << "far\r\nto the\n"
                                     << QByteArray("Go far to the left") << 14;
    QTest::newRow("a line with its break") << QByteArray("Exit") << 4 << "\r\n"
                                           << QByteArray("Exit ") << 5;
}

void MessagesTest::pastedLinesBecomeOneLine() {
    QFETCH(QByteArray, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QByteArray, after);
    QFETCH(int, cursorAfter);
    Editor editor;
    editor.setMessage(4, before.toStdString());
    const auto dialog = editor.open();
    QVERIFY(showActive(*dialog));
    select(*dialog, 4);
    dialog->txtMessage->setCursorPosition(cursor);
    QGuiApplication::clipboard()->setText(pasted);

    // Pastes with the key and the real clipboard, so the box's own handling of pasted text is what
    // runs.
    QTest::keyClick(dialog->txtMessage, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(stored(editor, 4), after);
    QCOMPARE(dialog->txtMessage->text(), QString::fromLatin1(after));
    QCOMPARE(dialog->lstMessages->item(4)->text(),
             QStringLiteral("4: ") + QString::fromLatin1(after));
    QCOMPARE(dialog->txtMessage->cursorPosition(), cursorAfter);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::Messages);

    // The next keystroke goes on from the end of the paste.
    QTest::keyClick(dialog->txtMessage, '!');
    // QByteArray::insert changes the expected value in place, so after no longer holds the plain
    // paste result from here on. For the row pasted into the middle it becomes "Go far to the
    // !left".
    QCOMPARE(stored(editor, 4), after.insert(cursorAfter, '!'));
}

// A message read from a map file may hold line breaks; an edit elsewhere keeps them.
void MessagesTest::aLineBreakFromTheFileStaysWhenTheMessageIsEditedElsewhere() {
    Editor editor;
    editor.setMessage(9, "Up\r\nDown");
    const auto dialog = editor.open();
    select(*dialog, 9);
    dialog->txtMessage->end(false);

    // Both bytes of the break must survive although the box stores the message again. Only pasted
    // breaks turn into blanks.
    QTest::keyClick(dialog->txtMessage, 's');

    QCOMPARE(stored(editor, 9), QByteArray("Up\r\nDowns"));
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::Messages);
}

void MessagesTest::aLongMessageShowsItsStartInTheList_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("cut");
    // The rows sit on both sides of the limit of 200 characters: exactly 200 is shown whole, and
    // only from 201 on does an ellipsis follow.
    QTest::newRow("one character below the line's length") << 199 << false;
    QTest::newRow("as long as the line shows") << 200 << false;
    QTest::newRow("one character more") << 201 << true;
    QTest::newRow("the longest") << 32767 << true;
}

void MessagesTest::aLongMessageShowsItsStartInTheList() {
    QFETCH(int, length);
    QFETCH(bool, cut);
    Editor editor;
    std::string text;
    // The letters cycle through the alphabet, so a start taken from the wrong place would not
    // match; the 200th character, index 199, is 'r'.
    for (int i = 0; i < length; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    editor.setMessage(6, text);
    const auto dialog = editor.open();
    select(*dialog, 6);

    // For 199 characters substr returns what there is, so the short row needs no case of its own.
    const QString start = QString::fromLatin1(text.substr(0, 200));
    QCOMPARE(dialog->lstMessages->item(6)->text(),
             QStringLiteral("6: ") + start + (cut ? QStringLiteral("…") : QString()));
    QCOMPARE(dialog->txtMessage->text(), QString::fromLatin1(text));
    QCOMPARE(stored(editor, 6), QByteArray::fromStdString(text));
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

// Typing far in changes the stored text, not the line; typing at the start shows at once.
void MessagesTest::typingInALongMessageKeepsTheWholeText() {
    Editor editor;
    // 32000 leaves room under the limit of 32767 for the two characters typed below.
    const std::string text(32000, 'x');
    editor.setMessage(2, text);
    const auto dialog = editor.open();
    select(*dialog, 2);
    const QString line = dialog->lstMessages->item(2)->text();

    dialog->txtMessage->end(false);
    QTest::keyClick(dialog->txtMessage, 'e');
    QCOMPARE(stored(editor, 2), QByteArray::fromStdString(text + "e"));
    QCOMPARE(dialog->lstMessages->item(2)->text(), line);

    dialog->txtMessage->home(false);
    QTest::keyClick(dialog->txtMessage, 's');
    QCOMPARE(stored(editor, 2), QByteArray::fromStdString("s" + text + "e"));
    // The new first character pushes one x out of the line: s and 199 x make up the 200 characters
    // shown.
    QCOMPARE(dialog->lstMessages->item(2)->text(),
             QStringLiteral("2: s") + QString(199, u'x') + QStringLiteral("…"));
    QCOMPARE(dialog->lstMessages->currentRow(), 2);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::Messages);
}

void MessagesTest::aLongMessageIsLaidOutOnlyWhereItShows_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("short") << 12;
    QTest::newRow("the longest") << 32767;
}

// The box shows a message from its end, where the cursor is, and lays out no more of it
// than it shows; typing at the end and going Home keep the cursor in view.
void MessagesTest::aLongMessageIsLaidOutOnlyWhereItShows() {
    QFETCH(int, length);
    Editor editor;
    std::string text;
    for (int i = 0; i < length; ++i)
        text.push_back(i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26));
    editor.setMessage(8, text);
    const auto dialog = editor.open();
    dialog->show();
    select(*dialog, 8);
    LineTextBox* box = dialog->txtMessage;

    QCOMPARE(box->cursorPosition(), length);
    // The same bound holds for 12 and for 32767 characters, so the laid-out part must not grow
    // with the message.
    QVERIFY(box->laidOutLength() < 200);
    // The laid-out part must reach the end of the text, where the cursor is.
    QVERIFY(box->firstVisible() + box->laidOutLength() >= length);
    // Backspace comes first because the longest message is full: a z typed at 32767 characters
    // would be dropped.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, 'z');
    QCOMPARE(stored(editor, 8), QByteArray::fromStdString(text.substr(0, length - 1) + "z"));
    // The cursor's rectangle comes from the input method query and must lie inside the box, or the
    // user would type out of sight.
    QVERIFY(box->rect().contains(box->inputMethodQuery(Qt::ImCursorRectangle).toRect()));
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(box->firstVisible(), 0);
    // Going Home must move the laid-out part to the start, not stretch it from there back to the
    // end.
    QVERIFY(box->laidOutLength() < 200);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::Messages);
}

namespace {

void showActive(frmMessages& dialog) {
    dialog.show();
    dialog.activateWindow();
    // activateWindow() is only a request to the window system, so the test waits until it is
    // granted. Focus checks and access keys depend on an active window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// The widget decides whose undo runs: the list leads to the document's steps, the text box to its
// own.
void undoKey(QWidget* widget) {
    QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
}

} // namespace

// The typing into one selected message undoes as one step; outside the text box the undo
// keys undo the document's steps, and the list and the box show what they put back.
void MessagesTest::eachVisitIsOneStepUndoneFromTheList() {
    Editor editor;
    editor.setMessage(3, "old");
    const auto dialog = editor.open();
    showActive(*dialog);
    // Five keystrokes follow on row 3 and two on row 5. Moving to row 5 ends the first step, so
    // the document holds two steps, not seven.
    select(*dialog, 3);
    QTest::keyClicks(dialog->txtMessage, QStringLiteral(" door"));
    select(*dialog, 5);
    QTest::keyClicks(dialog->txtMessage, QStringLiteral("hi"));
    QCOMPARE(stored(editor, 3), QByteArray("old door"));
    dialog->lstMessages->setFocus();

    // Takes back "hi" as a whole and leaves message 3 alone.
    undoKey(dialog->lstMessages);
    QCOMPARE(stored(editor, 5), QByteArray());
    QCOMPARE(dialog->lstMessages->item(5)->text(), QStringLiteral("5: "));
    QCOMPARE(dialog->txtMessage->text(), QString());
    QCOMPARE(stored(editor, 3), QByteArray("old door"));
    // Showing the text put back is no edit: the step undone can still be redone.
    QVERIFY(editor.main.document().canRedo());

    // Message 3 is not the one selected now, yet its line in the list must follow the undo.
    undoKey(dialog->lstMessages);
    QCOMPARE(stored(editor, 3), QByteArray("old"));
    QCOMPARE(dialog->lstMessages->item(3)->text(), QStringLiteral("3: old"));
    QVERIFY(!editor.main.document().canUndo());
    // With both steps undone the document is back at its starting state, and the dirty bit goes
    // with them.
    QCOMPARE(editor.state.doc.DirtyFlags, 0);

    QTest::keyClick(dialog->lstMessages, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(stored(editor, 3), QByteArray("old door"));
    QCOMPARE(dialog->lstMessages->item(3)->text(), QStringLiteral("3: old door"));
    QCOMPARE(dialog->txtMessage->text(), QString()); // message 5 is still the one shown
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::Messages);
    // Redoing an edit of message 3 must not move the selection to it.
    QCOMPARE(dialog->lstMessages->currentRow(), 5);
}

void MessagesTest::closingEndsTheVisit() {
    Editor editor;
    // Two dialogs in turn edit the same message. If closing did not end the step, "a" and "b"
    // would be one step, and the first undo below would leave the message empty instead of "a".
    for (const char* typed : {"a", "b"}) {
        const auto dialog = editor.open();
        dialog->show();
        select(*dialog, 2);
        dialog->txtMessage->end(false);
        QTest::keyClicks(dialog->txtMessage, QLatin1String(typed));
        dialog->cmdClose->click();
    }
    QCOMPARE(stored(editor, 2), QByteArray("ab"));
    editor.main.document().undo();
    QCOMPARE(stored(editor, 2), QByteArray("a"));
    editor.main.document().undo();
    QCOMPARE(stored(editor, 2), QByteArray());
}

void MessagesTest::lookingAtAnotherMessageEndsTheVisit() {
    Editor editor;
    const auto dialog = editor.open();
    dialog->show();
    select(*dialog, 2);
    QTest::keyClicks(dialog->txtMessage, QStringLiteral("a"));
    // Leaving row 2 and returning without typing elsewhere is enough to split the edits into two
    // steps.
    select(*dialog, 7);
    select(*dialog, 2);
    dialog->txtMessage->end(false);
    QTest::keyClicks(dialog->txtMessage, QStringLiteral("b"));
    QCOMPARE(stored(editor, 2), QByteArray("ab"));

    editor.main.document().undo();
    QCOMPARE(stored(editor, 2), QByteArray("a"));
    // Message 2 is still shown, so the box must follow an undo made directly on the document.
    QCOMPARE(dialog->txtMessage->text(), QStringLiteral("a"));
}

// The text box keeps its own undo: Ctrl+Z there takes back typing in the box, which is
// an edit of the message like any other, and leaves the document's steps alone.
void MessagesTest::undoKeysInTheBoxUndoItsText() {
    Editor editor;
    editor.setMessage(4, "key");
    const auto dialog = editor.open();
    showActive(*dialog);
    select(*dialog, 4);
    dialog->txtMessage->setFocus();
    dialog->txtMessage->end(false);
    QTest::keyClicks(dialog->txtMessage, QStringLiteral("s"));
    QCOMPARE(stored(editor, 4), QByteArray("keys"));

    undoKey(dialog->txtMessage);

    QCOMPARE(dialog->txtMessage->text(), QStringLiteral("key"));
    QCOMPARE(stored(editor, 4), QByteArray("key"));
    // The document saw another edit, not an undo: there is nothing to redo, and the step for this
    // message can still be undone although its text is "key" again.
    QVERIFY(!editor.main.document().canRedo());
    QVERIFY(editor.main.document().canUndo());
    // Typing and taking it back keeps the bit, as typing and deleting does.
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::Messages);
}

void MessagesTest::accessKeysWorkFromTheBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("message");
    // Key and text are separate columns because AltGr arrives in two forms: on X11 as the finished
    // character without modifiers, on Windows as Q with Ctrl and Alt and the text "@". The Alt bit
    // alone therefore cannot mark an access key, or "@" could not be typed on Windows.
    QTest::newRow("Alt+C presses Close") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::AltModifier)
                                         << "c" << true << QByteArray("old");
    QTest::newRow("c types") << int(Qt::Key_C) << Qt::KeyboardModifiers() << "c" << false
                             << QByteArray("oldc");
    QTest::newRow("AltGr+Q on X11 types @")
        << int(Qt::Key_At) << Qt::KeyboardModifiers() << "@" << false << QByteArray("old@");
    QTest::newRow("AltGr+Q on Windows types @")
        << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << "@"
        << false << QByteArray("old@");
}

// With the focus in the text box, Alt and a letter is the window's access key, as with
// the focus anywhere else: Alt+C closes the editor and types nothing into the message.
void MessagesTest::accessKeysWorkFromTheBox() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, closes);
    QFETCH(QByteArray, message);
    Editor editor;
    editor.setMessage(3, "old");
    const auto dialog = editor.open();
    showActive(*dialog);
    select(*dialog, 3);
    // select() alone must have put the focus in the box; nothing here sets it.
    QVERIFY(dialog->txtMessage->hasFocus());

    // Unlike keyClick, this passes the given text along with key and modifiers, which the AltGr
    // rows need.
    QTest::sendKeyEvent(QTest::Click, dialog->txtMessage, Qt::Key(key), text, modifiers);

    // An access key presses its button with an animated click that ends in the event loop, so the
    // closing is waited for.
    if (closes)
        QTRY_VERIFY(!dialog->isVisible());
    else
        QVERIFY(dialog->isVisible());
    QCOMPARE(stored(editor, 3), message);
    // Alt+C must close without touching the message, so the flags stay 0.
    QCOMPARE(editor.state.doc.DirtyFlags, closes ? 0 : qx::dirty::Messages);
}

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(MessagesTest)
#include "tst_messages.moc"
