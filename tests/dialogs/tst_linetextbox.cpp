// The one-line text box for long texts: it must edit as a line edit does, and lay out
// only the characters in view however long its text is.

#include "dialogs/linetextbox.h"
#include "support/keyboardfocus.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>
#include <map>
#include <vector>

namespace {

// Presses the same keys in a line edit and in the box and compares the texts, cursors, selections
// and undo states they are left with, so the line edit serves as the model for most editing rules.
// Tests of scrolling, mouse, input methods, accessibility and signals question the box alone. The
// tests share a few helpers that build a window around a box, turn words into keys and describe a
// box's state as text. A box need not be shown to take keys sent straight to it, but tests of
// focus, drawing or the mouse activate the window first.
constexpr int Longest = 32767;

// Words of several lengths, as a real message has them.
QString longText(int length) {
    // The 31 characters repeat, and each character depends on its index alone, so a shorter text
    // is always the beginning of a longer one. Tests rely on this: ten characters deleted from the
    // end of longText(300) leave exactly longText(290).
    const QString words = QStringLiteral("Find the key behind door 7 now ");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text.append(words[text.size() % words.size()]);
    return text;
}

// An aggregate, so a table can write {Qt::Key_X} for a bare key and add modifiers only where they
// matter.
struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// QTest delivers the keys to the widget itself, one full click after another, so neither a shown
// window nor the focus is needed.
void press(QWidget* widget, const std::vector<Key>& keys) {
    for (const Key& k : keys)
        QTest::keyClick(widget, Qt::Key(k.key), k.modifiers);
}

// The box in a window of its own, at the width the message editor gives it.
struct Window {
    // Declared before the box because members are built in this order and the box takes the window
    // as its parent. The window then owns the box and deletes it.
    QWidget window;
    LineTextBox* box = new LineTextBox(&window);

    Window() {
        window.resize(420, 60);
        box->setGeometry(8, 8, 385, 24);
    }
    // The order matters: a widget has the focus only in an active window, so the focus is asked
    // for after the window is active. The result is false if either step fails, and tests stop
    // there.
    bool shown() {
        if (!showActive(window))
            return false;
        box->setFocus();
        return box->hasFocus();
    }
    // The point of the text box at the left edge of character `position`.
    QPoint pointOf(int position) {
        // The box has no call that maps a character to a point, so the cursor is moved there, its
        // rectangle read and the old position put back. The point holds only while the box shows
        // the same characters, so `position` should be one already in view.
        const int kept = box->cursorPosition();
        box->setCursorPosition(position);
        const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        box->setCursorPosition(kept);
        // One pixel right of the cursor's edge falls inside the character and not on the border
        // with the one before it.
        return QPoint(cursor.left() + 1, cursor.center().y());
    }
};

// A window with shortcuts of every sort that a key in a text box could meet: an access
// key (the "&Close" button, Alt+C), window shortcuts on Meta+M, Ctrl+B, Ctrl+Alt+E and
// Up; and one box, a LineTextBox or a QLineEdit, that has the focus.
template <typename Box> struct ShortcutWindow {
    QWidget window;
    Box* box = new Box(&window);
    QPushButton* close = new QPushButton(QStringLiteral("&Close"), &window);
    // Counts the access key and the window shortcuts together. The handlers hold a pointer to this
    // struct, so it has to stay where it was built.
    int fired = 0;

    ShortcutWindow() {
        window.resize(420, 80);
        box->setGeometry(8, 8, 385, 24);
        close->setGeometry(8, 40, 100, 28);
        // An access key presses the button at once and releases it a moment later.
        QObject::connect(close, &QPushButton::pressed, [this] { ++fired; });
        // None of these is an editing key of a one-line text except by accident of the platform's
        // bindings, so what the line edit does with each decides whether the window may have it.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::META | Qt::Key_M), QKeySequence(Qt::CTRL | Qt::Key_B),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E), QKeySequence(Qt::Key_Up)}) {
            auto* shortcut = new QShortcut(keys, &window);
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, [this] { ++fired; });
        }
    }
};

// What one key did to a box: taken in ShortcutOverride, taken by keyPressEvent and the
// text it left when sent to the box alone; and, pressed in the window as the keyboard
// presses it, the text it left and whether a shortcut of the window fired.
struct KeyOutcome {
    // True if the box accepted the ShortcutOverride event, which is how a focused widget claims a
    // key before the window's shortcuts are tried.
    bool override = false;
    bool pressAccepted = false;
    QString pressText;
    int pressCursor = 0;
    QString pressSelected;
    QString windowText;
    bool fired = false;

    // Compares every member, so a field added here joins the check by itself; describe() has to be
    // given it by hand to show it in a failure.
    friend bool operator==(const KeyOutcome&, const KeyOutcome&) = default;
};

// Used only in the failure message. The two texts go into one arg() call, which fills %5 and %6 in
// a single pass, so nothing inside the first text can be taken for a place marker.
QString describe(const KeyOutcome& o) {
    return QStringLiteral("override %1, press %2 \"%3\" cursor %4 selected \"%5\", window "
                          "\"%6\" fired %7")
        .arg(o.override)
        .arg(o.pressAccepted)
        .arg(o.pressText)
        .arg(o.pressCursor)
        .arg(o.pressSelected, o.windowText)
        .arg(o.fired);
}

// Works for both kinds of box because they share the names of the calls used here. One key is
// tried in two ways: first as bare events to the box, then as a key press in an active window with
// shortcuts.
template <typename Box>
KeyOutcome outcomeOf(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // The cursor stands in the middle, at 2, so that keys in both directions show an effect:
    // Backspace leaves "dor" with the cursor at 1, Delete leaves "dor" with it at 2, and Home and
    // End each move it.
    const QString before = QStringLiteral("door");
    KeyOutcome outcome;
    ShortcutWindow<Box> w;
    w.box->setText(before);
    w.box->setCursorPosition(2);

    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
    // A new event counts as accepted, so without this a box that did nothing with the event would
    // seem to have claimed the key.
    override.ignore();
    QCoreApplication::sendEvent(w.box, &override);
    outcome.override = override.isAccepted();

    // Sent directly, this event goes past the window's shortcuts. It shows what the box does with
    // a key even when the window would have taken it first.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    press.ignore();
    QCoreApplication::sendEvent(w.box, &press);
    outcome.pressAccepted = press.isAccepted();
    outcome.pressText = w.box->text();
    outcome.pressCursor = w.box->cursorPosition();
    outcome.pressSelected = w.box->selectedText();

    // The first half may have changed the text, cursor or selection, so the second starts again
    // from the same state.
    w.box->setText(before);
    w.box->setCursorPosition(2);
    if (!showActive(w.window))
        return {};
    w.box->setFocus();
    // The text is handed over with the key because QTest would otherwise work it out from the key
    // code, and rows such as Ctrl+Alt+Q with "@" need their own. This path offers the key to the
    // box as an override, then to the window's shortcuts, and only then presses it in the box.
    QTest::sendKeyEvent(QTest::Press, w.box, Qt::Key(key), text, modifiers);
    QTest::sendKeyEvent(QTest::Release, w.box, Qt::Key(key), text, modifiers);
    outcome.windowText = w.box->text();
    outcome.fired = w.fired > 0;
    return outcome;
}

} // namespace

// Lets the test table carry a list of keys in a QVariant, as addColumn and QFETCH require. The
// macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<Key>)

class LineTextBoxTest : public QObject {
    Q_OBJECT

private slots:
    // QTest ties a slot ending in _data to the test of the same name and runs that test once for
    // each row, so the two names have to change together.
    void keysEditAsInALineEdit_data();
    void keysEditAsInALineEdit();
    void undoTakesBackOneRunOfTyping();
    void undoStepsAreALineEditsSteps_data();
    void undoStepsAreALineEditsSteps();
    void newTextStartsTheUndoAfresh();
    void lengthLimitCutsWhatIsPutIn_data();
    void lengthLimitCutsWhatIsPutIn();
    void validatorRefusesTheWholeEdit();
    void onlyTheCharactersInViewAreLaidOut_data();
    void onlyTheCharactersInViewAreLaidOut();
    void deletingAtTheEndShowsAsMuchAsFits();
    void mouseSetsAndExtendsTheSelection();
    void clipboardCopiesCutsAndPastes();
    void inputMethodsCommitAndCompose();
    void theBoxKeepsItsKeysFromTheWindowsShortcuts();
    void keysReachTheBoxAndTheWindowAsInALineEdit_data();
    void keysReachTheBoxAndTheWindowAsInALineEdit();
    void enterIsLeftToTheWindow();
    void tabSelectsTheTextAndLeavingDropsIt();
    void screenReadersSeeAnEditableText();
    void signalsSayWhatChanged();
};

void LineTextBoxTest::keysEditAsInALineEdit_data() {
    // Each row gives its values in the order of these columns, and QFETCH finds them by name and
    // type. A mismatch shows up only when the test runs.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<std::vector<Key>>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<QString>("selected");

    // Thirteen characters: "open" is 0 to 3, "the" 5 to 7 and "door" 9 to 12, with 13 the position
    // after the last one.
    const QString door = QStringLiteral("open the door");
    QTest::newRow("typing at the cursor")
        << door << 4 << std::vector<Key>{{Qt::Key_X}} << "openx the door" << 5 << "";
    QTest::newRow("Home then typing") << door << 7 << std::vector<Key>{{Qt::Key_Home}, {Qt::Key_A}}
                                      << "aopen the door" << 1 << "";
    QTest::newRow("End") << door << 2 << std::vector<Key>{{Qt::Key_End}} << door << 13 << "";
    QTest::newRow("Shift+Home selects to the start")
        << door << 4 << std::vector<Key>{{Qt::Key_Home, Qt::ShiftModifier}} << door << 0 << "open";
    QTest::newRow("Shift+End selects to the end")
        << door << 9 << std::vector<Key>{{Qt::Key_End, Qt::ShiftModifier}} << door << 13 << "door";
    // The cursor goes 4, 5, 6 and back to 5 while the anchor stays at 4, so only the space at 4 is
    // left selected.
    QTest::newRow("Shift+arrows") << door << 4
                                  << std::vector<Key>{{Qt::Key_Right, Qt::ShiftModifier},
                                                      {Qt::Key_Right, Qt::ShiftModifier},
                                                      {Qt::Key_Left, Qt::ShiftModifier}}
                                  << door << 5 << " ";
    // Shift+End leaves the cursor at 13, and Left goes on to 12 instead of stopping at 9, the
    // selection's start.
    QTest::newRow("Left drops a selection and moves on from the cursor")
        << door << 9 << std::vector<Key>{{Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_Left}} << door
        << 12 << "";
    QTest::newRow("Right drops a selection and moves on from the cursor")
        << door << 9 << std::vector<Key>{{Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_Right}} << door
        << 1 << "";
    QTest::newRow("Ctrl+Right to the next word")
        << door << 0 << std::vector<Key>{{Qt::Key_Right, Qt::ControlModifier}} << door << 5 << "";
    QTest::newRow("Ctrl+Left to the word's start")
        << door << 11 << std::vector<Key>{{Qt::Key_Left, Qt::ControlModifier}} << door << 9 << "";
    QTest::newRow("Ctrl+Shift+Left selects the word")
        << door << 13 << std::vector<Key>{{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier}}
        << door << 9 << "door";
    const QString punctuated = QStringLiteral("door, key... and (gold)!");
    // The positions cover the borders where word rules differ: the comma at 4, the first dot at 9,
    // a space at 12, the bracket at 17 and the last character at 23. Ctrl+Left starts one further
    // on, so that it has a character to cross even from the first entry and starts at the very
    // end, 24, from the last.
    for (int from : {0, 4, 6, 9, 12, 17, 18, 23}) {
        QTest::addRow("Ctrl+Right from %d over punctuation", from)
            << punctuated << from << std::vector<Key>{{Qt::Key_Right, Qt::ControlModifier}}
            << punctuated << -1 << "";
        QTest::addRow("Ctrl+Left from %d over punctuation", from + 1)
            << punctuated << from + 1 << std::vector<Key>{{Qt::Key_Left, Qt::ControlModifier}}
            << punctuated << -1 << "";
    }
    QTest::newRow("Backspace") << door << 4 << std::vector<Key>{{Qt::Key_Backspace}}
                               << "ope the door" << 3 << "";
    QTest::newRow("Backspace at the start")
        << door << 0 << std::vector<Key>{{Qt::Key_Backspace}} << door << 0 << "";
    QTest::newRow("Delete") << door << 4 << std::vector<Key>{{Qt::Key_Delete}} << "openthe door"
                            << 4 << "";
    QTest::newRow("Delete at the end")
        << door << 13 << std::vector<Key>{{Qt::Key_Delete}} << door << 13 << "";
    // Only "the" goes and both spaces around it stay, so the text keeps two spaces and the cursor
    // stands between them at 5.
    QTest::newRow("Ctrl+Backspace deletes the word before")
        << door << 8 << std::vector<Key>{{Qt::Key_Backspace, Qt::ControlModifier}} << "open  door"
        << 5 << "";
    QTest::newRow("typing replaces the selection")
        << door << 13
        << std::vector<Key>{{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier}, {Qt::Key_G}}
        << "open the g" << 10 << "";
    QTest::newRow("Ctrl+A then Delete clears")
        << door << 3 << std::vector<Key>{{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete}} << ""
        << 0 << "";
    QTest::newRow("a control key types nothing")
        << door << 3 << std::vector<Key>{{Qt::Key_B, Qt::ControlModifier}} << door << 3 << "";
}

void LineTextBoxTest::keysEditAsInALineEdit() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(std::vector<Key>, keys);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QFETCH(QString, selected);
    // The same keys in a line edit: the box must agree with it.
    QLineEdit reference;
    Window w;
    // The two classes share no base with these calls, so the cast picks out the line edit and the
    // other branch deals with the box. Both start from the same text and cursor.
    for (QWidget* box : {static_cast<QWidget*>(&reference), static_cast<QWidget*>(w.box)}) {
        if (auto* edit = qobject_cast<QLineEdit*>(box)) {
            edit->setText(before);
            edit->setCursorPosition(cursor);
        } else {
            w.box->setText(before);
            w.box->setCursorPosition(cursor);
        }
        press(box, keys);
    }
    // -1: wherever the line edit puts it.
    if (cursorAfter < 0)
        cursorAfter = reference.cursorPosition();
    // The line edit is held to the table as well as the box, so a wrong expectation in a row is
    // told apart from a box that behaves differently. In a -1 row the cursor check that counts is
    // the one on the box.
    QCOMPARE(w.box->text(), after);
    QCOMPARE(w.box->cursorPosition(), cursorAfter);
    QCOMPARE(w.box->selectedText(), selected);
    QCOMPARE(reference.text(), after);
    QCOMPARE(reference.cursorPosition(), cursorAfter);
    QCOMPARE(reference.selectedText(), selected);
}

// The same keys in a line edit and in the box: each undo and redo takes back as much in
// both, and an undo leaves the cursor at the same place. (After a redo the line edit
// puts the cursor where it went next after the redone typing; the box leaves it after
// the text put back.)
void LineTextBoxTest::undoTakesBackOneRunOfTyping() {
    QLineEdit reference;
    // Text put in by setText is not an undo step, which is why the third undo in a row below still
    // leaves "key".
    reference.setText(QStringLiteral("key"));
    Window w;
    w.box->setText(QStringLiteral("key"));
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers redo = Qt::ControlModifier | Qt::ShiftModifier;
    struct Step {
        std::vector<Key> keys;
        QString text;
        // False only for the redo step. The step after it begins with End, which brings both
        // cursors together again before anything is typed.
        bool sameCursor = true;
    };
    // The four typed keys go back in one undo, and so do the two Deletes. Typing "x" after the
    // redo drops the deletion that could still have been redone, so the next redo leaves "keys
    // tox" as it is.
    const std::vector<Step> steps = {
        {{{Qt::Key_S}, {Qt::Key_Space}, {Qt::Key_T}, {Qt::Key_O}}, QStringLiteral("keys to")},
        {{{Qt::Key_Home}, {Qt::Key_Delete}, {Qt::Key_Delete}}, QStringLiteral("ys to")},
        {{{Qt::Key_Z, ctrl}}, QStringLiteral("keys to")},
        {{{Qt::Key_Z, ctrl}}, QStringLiteral("key")},
        {{{Qt::Key_Z, ctrl}}, QStringLiteral("key")},
        {{{Qt::Key_Z, redo}}, QStringLiteral("keys to"), false},
        {{{Qt::Key_End}, {Qt::Key_X}}, QStringLiteral("keys tox")},
        {{{Qt::Key_Z, redo}}, QStringLiteral("keys tox")},
        {{{Qt::Key_Z, ctrl}}, QStringLiteral("keys to")},
        {{{Qt::Key_Backspace}, {Qt::Key_Backspace}}, QStringLiteral("keys ")},
        {{{Qt::Key_Z, ctrl}}, QStringLiteral("keys to")},
    };
    for (const Step& step : steps) {
        press(&reference, step.keys);
        press(w.box, step.keys);
        QCOMPARE(reference.text(), step.text);
        QCOMPARE(w.box->text(), step.text);
        if (step.sameCursor)
            QCOMPARE(w.box->cursorPosition(), reference.cursorPosition());
        // Availability is compared too, because a box could show the right text while keeping an
        // empty step that a line edit would not have.
        QCOMPARE(w.box->isUndoAvailable(), reference.isUndoAvailable());
        QCOMPARE(w.box->isRedoAvailable(), reference.isRedoAvailable());
    }
}

namespace {

// Keys written as text: letters type, and a few names stand for editing keys.
std::vector<Key> keysOf(const QStringList& words) {
    // Built once, on the first call. A word has to match a name whole to stand for an editing key;
    // otherwise it is typed letter by letter.
    static const std::map<QString, Key> named = {
        {QStringLiteral("<undo>"), {Qt::Key_Z, Qt::ControlModifier}},
        {QStringLiteral("<redo>"), {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}},
        {QStringLiteral("<paste>"), {Qt::Key_V, Qt::ControlModifier}},
        {QStringLiteral("<cut>"), {Qt::Key_X, Qt::ControlModifier}},
        {QStringLiteral("<all>"), {Qt::Key_A, Qt::ControlModifier}},
        {QStringLiteral("<left>"), {Qt::Key_Left}},
        {QStringLiteral("<right>"), {Qt::Key_Right}},
        {QStringLiteral("<home>"), {Qt::Key_Home}},
        {QStringLiteral("<end>"), {Qt::Key_End}},
        {QStringLiteral("<shift-left>"), {Qt::Key_Left, Qt::ShiftModifier}},
        {QStringLiteral("<shift-home>"), {Qt::Key_Home, Qt::ShiftModifier}},
        {QStringLiteral("<word-left>"), {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier}},
        {QStringLiteral("<backspace>"), {Qt::Key_Backspace}},
        {QStringLiteral("<delete>"), {Qt::Key_Delete}},
        {QStringLiteral("<word-backspace>"), {Qt::Key_Backspace, Qt::ControlModifier}},
        {QStringLiteral("<word-delete>"), {Qt::Key_Delete, Qt::ControlModifier}},
    };
    std::vector<Key> keys;
    for (const QString& word : words) {
        if (const auto k = named.find(word); k != named.end()) {
            keys.push_back(k->second);
            continue;
        }
        // Key codes of letters run on from Key_A, so "d" becomes Key_A + 3, which is Key_D. A
        // capital gets the same code with Shift. Words may hold only the letters a to z in either
        // case and spaces, since other characters would give a code of some unrelated key.
        for (const QChar c : word)
            keys.push_back(
                {c == u' ' ? int(Qt::Key_Space) : int(Qt::Key_A + (c.toLower().unicode() - u'a')),
                 c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier});
    }
    return keys;
}

// One string serves both as the value compared and as the text of the failure message, so whatever
// differs can be read from the message.
template <typename Box> QString stateOf(const Box& box) {
    return QStringLiteral("\"%1\" cursor %2 selected \"%3\" undo %4 redo %5")
        .arg(box.text())
        .arg(box.cursorPosition())
        .arg(box.selectedText())
        .arg(box.isUndoAvailable())
        .arg(box.isRedoAvailable());
}

} // namespace

void LineTextBoxTest::undoStepsAreALineEditsSteps_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("words");
    // What the last undo left, to be sure the row undoes what it means to.
    QTest::addColumn<QString>("last");

    // The rows explore where one undo step ends and the next begins. The test compares the boxes
    // after every key, so `last` need only show that the row reached the text it was written for.
    const QString none;
    // Selecting "or" and typing "xy" gives "doxy". One undo brings back "door", so the removal of
    // the selected text and all the typing that replaced it form one step.
    QTest::newRow("type, select, type, undo")
        << none << QStringList{"door", "<shift-left>", "<shift-left>", "xy", "<undo>"} << "door";
    QTest::newRow("type, select, type, undo twice")
        << none << QStringList{"door", "<word-left>", "gate", "<undo>", "<undo>"} << "";
    QTest::newRow("type, select all, type, undo twice")
        << none << QStringList{"key", "<all>", "gold", "<undo>", "<undo>"} << "";
    QTest::newRow("type, select, type, type on, undo")
        << none << QStringList{"ab", "<shift-left>", "x", "yz", "<undo>"} << "ab";
    QTest::newRow("type, move, type, undo")
        << none << QStringList{"door", "<left>", "<left>", "xy", "<undo>"} << "door";
    QTest::newRow("type, move, type, undo twice")
        << none << QStringList{"door", "<home>", "the ", "<undo>", "<undo>"} << "";
    // The cursor ends where it started, yet the movement still closes the run, so only "c" is
    // taken back.
    QTest::newRow("type, move there and back, type, undo")
        << none << QStringList{"ab", "<left>", "<right>", "c", "<undo>"} << "ab";
    QTest::newRow("paste over a selection, undo")
        << "gold" << QStringList{"the key", "<word-left>", "<paste>", "<undo>"} << "the key";
    QTest::newRow("paste over a selection, undo twice")
        << "gold" << QStringList{"the key", "<word-left>", "<paste>", "<undo>", "<undo>"} << "";
    // The pasted text makes "the gold" and the typing "the golden". The undo removes "en" alone,
    // so typing does not join the step of a paste.
    QTest::newRow("paste over a selection, type, undo")
        << "gold" << QStringList{"the key", "<word-left>", "<paste>", "en", "<undo>"} << "the gold";
    QTest::newRow("type, paste, type, undo three times")
        << "gold" << QStringList{"ab", "<paste>", "cd", "<undo>", "<undo>", "<undo>"} << "";
    QTest::newRow("type, backspace, type, undo")
        << none << QStringList{"door", "<backspace>", "<backspace>", "ck", "<undo>", "<undo>"}
        << "door";
    QTest::newRow("type, delete a selection, type, undo")
        << none << QStringList{"door", "<shift-home>", "<delete>", "gate", "<undo>", "<undo>"}
        << "";
    // Deleting the selected "r" and typing "x" gives "doox", and a single undo restores "door":
    // the typing joins the deletion of a selection when that deletion was made with Backspace.
    QTest::newRow("type, backspace over a selection, type, undo")
        << none << QStringList{"door", "<shift-left>", "<backspace>", "x", "<undo>"} << "door";
    QTest::newRow("type, cut, type, undo")
        << none << QStringList{"door", "<shift-left>", "<cut>", "x", "<undo>", "<undo>"} << "";
    // End moves nothing here, so the run goes on and one undo clears all of "abcd". Compare the
    // row that moves there and back.
    QTest::newRow("type, End where the cursor is, type, undo")
        << none << QStringList{"ab", "<end>", "cd", "<undo>"} << "";
    QTest::newRow("type, Home at the start, type, undo")
        << none << QStringList{"<home>", "ab", "<home>", "cd", "<undo>", "<undo>"} << "";
    QTest::newRow("type, select all, Right, type, undo")
        << none << QStringList{"ab", "<all>", "<right>", "cd", "<undo>", "<undo>"} << "";
    QTest::newRow("type, select all, Left, type, undo")
        << none << QStringList{"ab", "<all>", "<left>", "cd", "<undo>", "<undo>"} << "";
    QTest::newRow("type, Ctrl+Backspace, type, undo")
        << none << QStringList{"the key", "<word-backspace>", "door", "<undo>", "<undo>", "<undo>"}
        << "";
    QTest::newRow("type, Ctrl+Delete, type, undo")
        << none
        << QStringList{"the key", "<home>", "<word-delete>", "a", "<undo>", "<undo>", "<undo>"}
        << "";
    QTest::newRow("backspace, delete, backspace, undo")
        << none << QStringList{"abcd",        "<left>", "<left>", "<backspace>", "<delete>",
                               "<backspace>", "<undo>", "<undo>", "<undo>",      "<undo>"}
        << "";
    // Deleting the selected "d" and then Backspace over "c" leaves "ab", and one undo restores
    // both.
    QTest::newRow("delete a selection, backspace, undo")
        << none << QStringList{"abcd", "<shift-left>", "<delete>", "<backspace>", "<undo>"}
        << "abcd";
    QTest::newRow("paste, paste, undo")
        << "xy" << QStringList{"<paste>", "<paste>", "<undo>", "<undo>"} << "";
    QTest::newRow("type, paste nothing over a selection, type, undo")
        << "" << QStringList{"abc", "<shift-left>", "<paste>", "d", "<undo>", "<undo>"} << "abc";
    QTest::newRow("redo, type, undo, redo")
        << none << QStringList{"ab", "<left>", "c", "<undo>", "<undo>", "<redo>", "d", "<undo>"}
        << "ab";
    QTest::newRow("undo, redo, type over a selection, undo")
        << none << QStringList{"ab", "<undo>", "<redo>", "<shift-left>", "x", "<undo>", "<undo>"}
        << "";
}

// Undo takes back in the box what it takes back in a line edit: every key is pressed in
// both, and after each the texts, cursors, selections and undo states agree.
void LineTextBoxTest::undoStepsAreALineEditsSteps() {
    QFETCH(QString, clipboard);
    QFETCH(QStringList, words);
    QFETCH(QString, last);
    // The clipboard is shared by both boxes and has to be filled before the first key. Pasting
    // leaves it alone, and a cut puts the same text there from either box.
    QGuiApplication::clipboard()->setText(clipboard);
    QLineEdit reference;
    Window w;
    const std::vector<Key> keys = keysOf(words);
    // One key at a time in both, so that the message names the first key at which they part and
    // not some later result of it.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        press(&reference, {keys[i]});
        press(w.box, {keys[i]});
        QVERIFY2(stateOf(*w.box) == stateOf(reference),
                 qPrintable(QStringLiteral("key %1: box %2; line edit %3")
                                .arg(i)
                                .arg(stateOf(*w.box), stateOf(reference))));
    }
    QCOMPARE(reference.text(), last);
}

void LineTextBoxTest::newTextStartsTheUndoAfresh() {
    Window w;
    QTest::keyClicks(w.box, QStringLiteral("abc"));
    w.box->setText(QStringLiteral("other"));
    QVERIFY(!w.box->isUndoAvailable());
    // Called with nothing to undo, this has to leave both the text and the cursor, which setText
    // put at the end, as they are.
    w.box->undo();
    QCOMPARE(w.box->text(), QStringLiteral("other"));
    QCOMPARE(w.box->cursorPosition(), 5);
}

void LineTextBoxTest::lengthLimitCutsWhatIsPutIn_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("after");
    // With 32766 characters there is room for one, so "ab" goes in as "a". With everything
    // selected the selection has to be removed before the room is counted, or a full box would
    // take nothing.
    QTest::newRow("one below the limit") << Longest - 1 << false << QStringLiteral("ab") << Longest;
    QTest::newRow("at the limit") << Longest << false << QStringLiteral("b") << Longest;
    QTest::newRow("a long paste over everything")
        << Longest << true << QString(40000, u'p') << Longest;
    QTest::newRow("a short text over everything") << Longest << true << QStringLiteral("x") << 1;
}

void LineTextBoxTest::lengthLimitCutsWhatIsPutIn() {
    QFETCH(int, before);
    QFETCH(bool, selectAll);
    QFETCH(QString, inserted);
    QFETCH(int, after);
    Window w;
    w.box->setText(longText(before));
    if (selectAll)
        w.box->selectAll();
    w.box->insert(inserted);
    QCOMPARE(w.box->text().size(), after);
    // The test sets no limit, so this is the one the box starts with.
    QCOMPARE(w.box->maxLength(), Longest);
    // A text put in as a whole is cut at the limit as well.
    w.box->setText(longText(Longest + 10));
    QCOMPARE(w.box->text().size(), Longest);
}

void LineTextBoxTest::validatorRefusesTheWholeEdit() {
    Window w;
    QRegularExpressionValidator digits(QRegularExpression(QStringLiteral("[0-9]*")));
    w.box->setValidator(&digits);
    w.box->setText(QStringLiteral("12"));
    // Created after the first text is set, so that it counts only what the refused edits would
    // emit.
    QSignalSpy changes(w.box, &LineTextBox::textChanged);
    QTest::keyClick(w.box, Qt::Key_A);
    // Refusing only the "x" would leave "123"; the check wants "12", since an edit is taken or
    // refused as a whole. The valid "3" typed afterwards shows that a refusal does not block the
    // box.
    w.box->insert(QStringLiteral("3x"));
    QCOMPARE(w.box->text(), QStringLiteral("12"));
    QCOMPARE(changes.count(), 0);
    QVERIFY(!w.box->isUndoAvailable());
    QTest::keyClick(w.box, Qt::Key_3);
    QCOMPARE(w.box->text(), QStringLiteral("123"));
}

void LineTextBoxTest::onlyTheCharactersInViewAreLaidOut_data() {
    QTest::addColumn<int>("cursor");
    QTest::newRow("at the start") << 0;
    QTest::newRow("in the middle") << Longest / 2;
    QTest::newRow("at the end") << Longest;
}

// A few hundred characters fill the box many times over; the box lays out no more than
// it can show, and the cursor is always among them.
void LineTextBoxTest::onlyTheCharactersInViewAreLaidOut() {
    QFETCH(int, cursor);
    Window w;
    QVERIFY(w.shown());
    w.box->setText(longText(Longest));
    w.box->setCursorPosition(cursor);
    // A wide margin above what 385 pixels can show, but far below the full 32767, so laying out
    // the whole text fails here whatever the font.
    QVERIFY(w.box->laidOutLength() < 200);
    QVERIFY(w.box->firstVisible() <= cursor);
    // The end is included because the cursor may stand after the last character laid out, as it
    // does at 32767.
    QVERIFY(cursor <= w.box->firstVisible() + w.box->laidOutLength());
    const QRect at = w.box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(w.box->rect().contains(at), qPrintable(QString::number(at.x())));
    if (cursor == 0)
        QCOMPARE(w.box->firstVisible(), 0);
    // What is drawn is the text from the first character in view.
    const QImage shown = w.box->grab().toImage();
    QVERIFY(!shown.isNull());
}

void LineTextBoxTest::deletingAtTheEndShowsAsMuchAsFits() {
    Window w;
    QVERIFY(w.shown());
    w.box->setText(longText(300));
    const int first = w.box->firstVisible();
    // Shows that 300 characters do not fit and that setText scrolled to the end; without that the
    // later comparison would mean nothing.
    QVERIFY(first > 0);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(w.box, Qt::Key_Backspace);
    QCOMPARE(w.box->text(), longText(290));
    // The text moves right as its end is deleted, so that the box stays full.
    QVERIFY(w.box->firstVisible() < first);
    QTest::keyClick(w.box, Qt::Key_Home);
    QCOMPARE(w.box->firstVisible(), 0);
}

void LineTextBoxTest::mouseSetsAndExtendsTheSelection() {
    Window w;
    QVERIFY(w.shown());
    w.box->setText(longText(Longest));
    // Far into the text, where the box has scrolled.
    w.box->setCursorPosition(30000);
    const int first = w.box->firstVisible();
    // Fewer than 200 characters are laid out and the cursor is among them, so a box that scrolled
    // to 30000 has to start above 29000.
    QVERIFY(first > 29000);
    // Both points are taken before any click, from characters near the left edge, so moving the
    // cursor to them does not scroll the text.
    const QPoint at = w.pointOf(first + 5);
    const QPoint to = w.pointOf(first + 12);

    QTest::mouseClick(w.box, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(w.box->cursorPosition(), first + 5);
    QVERIFY(!w.box->hasSelectedText());
    // The earlier click left the anchor at first + 5, and Shift extends from there to first + 12,
    // which makes seven characters.
    QTest::mouseClick(w.box, Qt::LeftButton, Qt::ShiftModifier, to);
    QCOMPARE(w.box->selectionStart(), first + 5);
    QCOMPARE(w.box->selectedText(), longText(Longest).mid(first + 5, 7));

    // The press drops the old selection and sets a new anchor at first + 12. Dragging back to the
    // left leaves the cursor at the selection's start, which a box that only grows selections to
    // the right would get wrong.
    QTest::mousePress(w.box, Qt::LeftButton, Qt::NoModifier, to);
    QTest::mouseMove(w.box, at);
    QTest::mouseRelease(w.box, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(w.box->cursorPosition(), first + 5);
    QCOMPARE(w.box->selectionLength(), 7);

    // A double click selects the word under the mouse: "key" of the words.
    const int word = static_cast<int>(longText(Longest).indexOf(QStringLiteral("key"), first + 20));
    QTest::mouseDClick(w.box, Qt::LeftButton, Qt::NoModifier, w.pointOf(word + 1));
    QCOMPARE(w.box->selectedText(), QStringLiteral("key"));
}

void LineTextBoxTest::clipboardCopiesCutsAndPastes() {
    Window w;
    QVERIFY(w.shown());
    w.box->setText(QStringLiteral("find the key"));
    w.box->setSelection(5, 3);
    QTest::keyClick(w.box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the"));
    QTest::keyClick(w.box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w.box->text(), QStringLiteral("find  key"));
    // Cutting left the cursor between the two spaces; this moves it to the end without selecting,
    // so that the paste is appended.
    w.box->end(false);
    // The clipboard's text goes in as it is; what a one-line owner keeps of its line
    // breaks is the owner's choice.
    QGuiApplication::clipboard()->setText(QStringLiteral(" and\r\ngo"));
    QTest::keyClick(w.box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.box->text(), QStringLiteral("find  key and\r\ngo"));
    // Nine characters before and eight pasted, with the two of the line break counted, make 17.
    // The undo then takes the whole paste back as one step.
    QCOMPARE(w.box->cursorPosition(), 17);
    QTest::keyClick(w.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.box->text(), QStringLiteral("find  key"));
}

void LineTextBoxTest::inputMethodsCommitAndCompose() {
    Window w;
    w.box->setText(QStringLiteral("cafe"));
    QSignalSpy changes(w.box, &LineTextBox::textChanged);

    // A composition still in progress is shown but is not part of the text, so neither text() nor
    // textChanged may tell of it.
    QInputMethodEvent composing(QStringLiteral("´"), {});
    QCoreApplication::sendEvent(w.box, &composing);
    QCOMPARE(w.box->text(), QStringLiteral("cafe"));
    QCOMPARE(changes.count(), 0);

    // The composed character replaces the "e" before the cursor.
    QInputMethodEvent commit;
    // The start counts from the cursor: with the cursor at 4, -1 and a length of 1 name the "e" at
    // 3. Taking it out and putting "é" in has to count as one change, so textChanged comes once
    // and not twice.
    commit.setCommitString(QStringLiteral("é"), -1, 1);
    QCoreApplication::sendEvent(w.box, &commit);
    QCOMPARE(w.box->text(), QStringLiteral("café"));
    QCOMPARE(w.box->cursorPosition(), 4);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(w.box->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("café"));
    QCOMPARE(w.box->inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
    // Without this attribute Qt does not send a widget the input method's events, and the events
    // sent by hand above would not reveal that.
    QVERIFY(w.box->testAttribute(Qt::WA_InputMethodEnabled));
}

// The window's undo keys must not take Ctrl+Z from the box while it has the focus.
void LineTextBoxTest::theBoxKeepsItsKeysFromTheWindowsShortcuts() {
    Window w;
    int windowUndos = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &w.window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, [&windowUndos] { ++windowUndos; });
    QVERIFY(w.shown());
    QTest::keyClicks(w.box, QStringLiteral("ab"));

    // The box has to claim Ctrl+Z when it is offered as a shortcut override; otherwise the
    // window's shortcut fires and the text stays "ab". Both letters are one run, so one undo
    // empties the box.
    QTest::keyClick(w.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.box->text(), QString());
    QCOMPARE(windowUndos, 0);

    // With the focus elsewhere the window has the key.
    auto* other = new QLineEdit(&w.window);
    // A child added to a window that is already shown stays hidden until it is shown itself, and a
    // hidden widget cannot take the focus.
    other->setGeometry(8, 34, 100, 20);
    other->show();
    other->setFocus();
    // Pressed in the window itself and not in the line edit, so that no text box is offered the
    // key before the shortcut.
    QTest::keyClick(&w.window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(windowUndos, 1);
}

void LineTextBoxTest::keysReachTheBoxAndTheWindowAsInALineEdit_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    // What the window must do with the key, beside agreeing with a line edit: -1 for no
    // more than that, else whether its shortcut fires.
    QTest::addColumn<int>("fires");

    // Every key below is crossed with every modifier row, 22 times 10, and the nine rows at the
    // end add cases with a known result.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers meta = Qt::MetaModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
    } modifierRows[] = {
        {"", none},
        {"Shift+", shift},
        {"Ctrl+", ctrl},
        {"Ctrl+Shift+", ctrl | shift},
        {"Alt+", alt},
        {"Alt+Shift+", alt | shift},
        {"Meta+", meta},
        {"Meta+Shift+", meta | shift},
        {"Ctrl+Alt+", ctrl | alt},
        {"Keypad ", keypad},
    };
    // Keys with the text an X11 keyboard gives them: the letter, its capital with
    // Shift, a control character with Ctrl.
    const struct {
        const char* name;
        int key;
        QChar plain;
        QChar shifted;
        // For a letter, Ctrl gives the character numbered by its place in the alphabet: 3 for C,
        // 26 for Z.
        QChar control;
    } keys[] = {
        {"C", Qt::Key_C, u'c', u'C', QChar(3)},
        {"M", Qt::Key_M, u'm', u'M', QChar(13)},
        {"D", Qt::Key_D, u'd', u'D', QChar(4)},
        {"E", Qt::Key_E, u'e', u'E', QChar(5)},
        {"A", Qt::Key_A, u'a', u'A', QChar(1)},
        {"Z", Qt::Key_Z, u'z', u'Z', QChar(26)},
        {"V", Qt::Key_V, u'v', u'V', QChar(22)},
        {"X", Qt::Key_X, u'x', u'X', QChar(24)},
        {"U", Qt::Key_U, u'u', u'U', QChar(21)},
        {"K", Qt::Key_K, u'k', u'K', QChar(11)},
        {"7", Qt::Key_7, u'7', u'&', u'7'},
        {"Space", Qt::Key_Space, u' ', u' ', u' '},
        {"Backspace", Qt::Key_Backspace, QChar(8), QChar(8), QChar(8)},
        {"Delete", Qt::Key_Delete, QChar(127), QChar(127), QChar(127)},
        {"Home", Qt::Key_Home, QChar(), QChar(), QChar()},
        {"End", Qt::Key_End, QChar(), QChar(), QChar()},
        {"Left", Qt::Key_Left, QChar(), QChar(), QChar()},
        {"Right", Qt::Key_Right, QChar(), QChar(), QChar()},
        {"Up", Qt::Key_Up, QChar(), QChar(), QChar()},
        {"Down", Qt::Key_Down, QChar(), QChar(), QChar()},
        {"Insert", Qt::Key_Insert, QChar(), QChar(), QChar()},
        {"Escape", Qt::Key_Escape, QChar(27), QChar(27), QChar(27)},
    };
    for (const auto& k : keys)
        for (const auto& m : modifierRows) {
            // Ctrl is looked at first, so Ctrl+Shift+C and Ctrl+Alt+C carry QChar(3), while
            // Alt+Shift+C carries "C". Meta and the keypad leave the plain character.
            const QChar c = m.modifiers & ctrl    ? k.control
                            : m.modifiers & shift ? k.shifted
                                                  : k.plain;
            // A key without text has to carry an empty string; a QString made from a null QChar
            // would hold one character instead.
            QTest::addRow("%s%s", m.name, k.name)
                << k.key << m.modifiers << (c.isNull() ? QString() : QString(c)) << -1;
        }
    // The keys the message editor needs: its access key and the window's shortcuts.
    QTest::newRow("Alt+C presses Close") << int(Qt::Key_C) << alt << "c" << 1;
    QTest::newRow("Meta+M is the window's") << int(Qt::Key_M) << meta << "m" << 1;
    QTest::newRow("Ctrl+B is the window's") << int(Qt::Key_B) << ctrl << QString(QChar(2)) << 1;
    QTest::newRow("c types") << int(Qt::Key_C) << none << "c" << 0;
    // Characters of a layout's third level: X11 tells no modifier, Windows Ctrl+Alt,
    // macOS Option (Alt). They type unless the window has a shortcut on the keys.
    QTest::newRow("AltGr+Q on X11 types @") << int(Qt::Key_At) << none << "@" << 0;
    // Qt gives a key that produces a character outside Latin-1 that character's code point as its
    // key code, here the euro sign's.
    QTest::newRow("AltGr+E on X11 types the euro") << 0x20AC << none << "€" << 0;
    QTest::newRow("AltGr+Q on Windows types @") << int(Qt::Key_Q) << (ctrl | alt) << "@" << 0;
    QTest::newRow("AltGr+E on Windows, a window shortcut")
        << int(Qt::Key_E) << (ctrl | alt) << "€" << 1;
    QTest::newRow("Option+A on macOS types å") << int(Qt::Key_A) << alt << "å" << 0;
}

// The box passes on to the window exactly the keys a line edit passes on, and types
// exactly what a line edit types: a key that the window's shortcuts take never reaches
// the text, and a character the keyboard gives through AltGr still does.
void LineTextBoxTest::keysReachTheBoxAndTheWindowAsInALineEdit() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(int, fires);
    const KeyOutcome reference = outcomeOf<QLineEdit>(key, modifiers, text);
    const KeyOutcome box = outcomeOf<LineTextBox>(key, modifiers, text);
    // Everything the key did is compared at once. Each box had a window of its own, so neither run
    // can affect the other.
    QVERIFY2(box == reference,
             qPrintable(
                 QStringLiteral("box: %1; line edit: %2").arg(describe(box), describe(reference))));
    if (fires >= 0) {
        QCOMPARE(reference.fired, fires == 1);
        // The key has to do one thing or the other: a shortcut fires and "door" stays, or nothing
        // fires and the text changes. A row with 0 therefore needs a key that types. Checking the
        // line edit is enough, as the box has just been found equal to it.
        QCOMPARE(reference.windowText == QStringLiteral("door"), fires == 1);
    }
}

void LineTextBoxTest::enterIsLeftToTheWindow() {
    Window w;
    QSignalSpy returns(w.box, &LineTextBox::returnPressed);
    // The event starts out accepted, so finding it not accepted shows that the box passed it on.
    // That lets a window act on Enter while the box still emits returnPressed, and the "\r" must
    // not land in the text.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(w.box, &enter);
    QVERIFY(!enter.isAccepted());
    QCOMPARE(returns.count(), 1);
    QCOMPARE(w.box->text(), QString());
}

void LineTextBoxTest::tabSelectsTheTextAndLeavingDropsIt() {
    Window w;
    auto* before = new QLineEdit(&w.window);
    before->setGeometry(8, 34, 100, 20);
    // The box was created first, so this order is needed for Tab to lead from the line edit to it.
    QWidget::setTabOrder(before, w.box);
    w.box->setText(QStringLiteral("Find the key"));
    QVERIFY(showActive(w.window));
    before->setFocus();
    QVERIFY(tabTo(w.box));
    QCOMPARE(w.box->selectedText(), QStringLiteral("Find the key"));
    // Going on to another control drops it, as a line edit does.
    QVERIFY(tabTo(before));
    QVERIFY(!w.box->hasSelectedText());
    // The line edit is still empty here and has nothing to select, which the second half allows
    // for. It is then given a text so that the next Tab shows it dropping its own selection.
    QVERIFY(before->hasSelectedText() || before->text().isEmpty());
    before->setText(QStringLiteral("gold"));
    before->selectAll();
    QVERIFY(tabTo(w.box));
    QVERIFY(!before->hasSelectedText());
    QCOMPARE(w.box->selectedText(), QStringLiteral("Find the key"));
    // A click does not.
    w.box->deselect();
    before->setFocus();
    QTest::mouseClick(w.box, Qt::LeftButton, Qt::NoModifier, w.pointOf(4));
    QVERIFY(w.box->hasFocus());
    QVERIFY(!w.box->hasSelectedText());
}

void LineTextBoxTest::screenReadersSeeAnEditableText() {
    Window w;
    w.box->setText(QStringLiteral("Find the key"));
    // Qt owns the interface and it must not be deleted here. It is checked before use because a
    // null one would end the whole run and not just this test.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w.box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Find the key"));
    QVERIFY(accessible->state().editable);
}

void LineTextBoxTest::signalsSayWhatChanged() {
    Window w;
    QSignalSpy changed(w.box, &LineTextBox::textChanged);
    QSignalSpy edited(w.box, &LineTextBox::textEdited);
    w.box->setText(QStringLiteral("a"));
    // Setting the text it already has is no change and emits nothing. Text set by the program is
    // never reported by textEdited; that is left to the user's own typing, as with the key below.
    w.box->setText(QStringLiteral("a"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(edited.count(), 0);
    QTest::keyClick(w.box, Qt::Key_B);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(edited.count(), 1);
    // The signal carries the whole new text, not the letter typed. The "b" comes after the "a"
    // because setText leaves the cursor at the end.
    QCOMPARE(changed.last().at(0).toString(), QStringLiteral("ab"));
}

// Supplies main() with the QApplication that widgets need before the first is built. The moc
// output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(LineTextBoxTest)
#include "tst_linetextbox.moc"
