#pragma once

#include "dialogs/characteradvances.h"

#include <QBasicTimer>
#include <QPointer>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <vector>

class QValidator;

// A one-line text box for texts of tens of thousands of characters. It works as a line
// edit does (typing, a validator, a length limit, cursor keys, selection with the mouse
// and Shift, the clipboard, its own undo, input methods), but it lays out only the
// characters in view: a keystroke or a new text costs what the box shows, not what it
// holds. The text scrolls sideways in whole characters so that the cursor stays in view.
class LineTextBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition)

public:
    explicit LineTextBox(QWidget* parent = nullptr);
    ~LineTextBox() override;

    QString text() const { return text_; }
    // Puts a new text in: the cursor goes to its end and the box's undo starts afresh.
    // A text beyond the length limit is cut there; the validator is not asked.
    void setText(const QString& text);

    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    // Edits that the validator finds Invalid are refused as a whole.
    void setValidator(const QValidator* validator);
    const QValidator* validator() const { return validator_; }

    int cursorPosition() const { return cursor_; }
    void setCursorPosition(int position);
    void home(bool mark);
    void end(bool mark);
    void cursorForward(bool mark, int steps = 1);
    void cursorBackward(bool mark, int steps = 1);
    void cursorWordForward(bool mark);
    void cursorWordBackward(bool mark);

    bool hasSelectedText() const { return cursor_ != anchor_; }
    QString selectedText() const;
    // -1 without a selection, as a line edit gives it.
    int selectionStart() const;
    int selectionLength() const;
    void setSelection(int start, int length);
    void deselect();

    // Replaces the selection by `text` as one edit.
    void insert(const QString& text);
    void backspace();
    void del();

    bool isUndoAvailable() const { return !undoSteps_.empty(); }
    bool isRedoAvailable() const { return !redoSteps_.empty(); }

    // The first character in view: the box scrolls in whole characters.
    int firstVisible() const { return first_; }
    // The characters the box has laid out: those in view and the few after them.
    int laidOutLength() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void clear();
    void selectAll();
    void undo();
    void redo();
    void copy() const;
    void cut();
    void paste();

signals:
    // After every change of the text: by the user, by undo, or by setText.
    void textChanged(const QString& text);
    // Only after a change by the user (typing, the clipboard, undo, insert).
    void textEdited(const QString& text);
    void cursorPositionChanged(int oldPosition, int newPosition);
    void selectionChanged();
    void returnPressed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // One replacement of characters, enough to take it back and to do it again.
    struct Edit {
        int start = 0;
        QString removed;
        QString inserted;
    };
    // What one undo takes back, as in a line edit: keystrokes of one kind in a row, the
    // cursor not moved between them; the removal of a selection together with the
    // keystrokes after it; or one edit of another kind (a paste, an input method's text).
    enum class Kind { Other, Typing, Backspace, Delete };
    struct Step {
        Kind kind = Kind::Other;       // of its newest edit
        bool selectionRemoved = false; // its newest edit took a selection and put nothing in
        std::vector<Edit> edits;
        int cursorBefore = 0;
        int anchorBefore = 0;
    };

    bool replace(int start, int length, QString inserted, Kind kind);
    void record(Edit edit, Kind kind, int cursorBefore, int anchorBefore);
    bool joinsLastStep(Kind kind, bool overSelection) const;
    void changed(bool edited);
    void moveCursor(int position, bool mark);
    void setCursorAndAnchor(int cursor, int anchor);
    void replaceSelection(const QString& text, Kind kind);
    bool handleKey(QKeyEvent* event);
    bool handleCommand(QKeyEvent* event);
    void cutFrom(int from, int to);
    static bool arrowsStopAtSelectionEnds();
    static bool handlesShortcut(const QKeyEvent* event);
    static bool isTextInput(const QKeyEvent* event);

    QRect textRect() const;
    int startFitting(int end, qreal width) const;
    void scrollToCursor();
    void ensureLayout() const;
    void invalidateLayout();
    int indexAt(const QPoint& point) const;
    int wordBoundary(int position, bool forward) const;
    int wordStart(int position) const;
    int wordEnd(int position) const;
    void selectWordAt(int position);
    void copyToSelectionClipboard() const;
    void restartBlinking();

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    int maxLength_ = 32767;
    QPointer<const QValidator> validator_;
    QString preedit_;
    int first_ = 0;

    std::vector<Step> undoSteps_;
    std::vector<Step> redoSteps_;
    bool separated_ = true; // the next edit begins an undo step of its own

    // The characters in view and a few more, laid out; rebuilt only when they change.
    mutable QTextLayout layout_;
    mutable int laidOutEnd_ = 0;
    mutable bool layoutValid_ = false;

    // For finding what is in view without laying out the text.
    mutable CharacterAdvances advances_;

    QBasicTimer blink_;
    bool cursorShown_ = true;
    bool mouseSelecting_ = false;
    QBasicTimer tripleClick_;
};
