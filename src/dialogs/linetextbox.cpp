#include "dialogs/linetextbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>

namespace {

// The space a line edit leaves between its frame and its text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// Characters laid out past the right edge: the estimate of what is in view adds up
// advances without kerning, which the layout may bring a little closer.
constexpr int ExtraLaidOut = 4;

// Painting, textRect() and both size hints take their frame from here, so the text lies inside the
// same frame that is drawn.
QStyleOptionFrame frameOption(const QWidget& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.contentsRect();
    option.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return option;
}

// Line breaks and other control characters would show as boxes; they show as blanks.
QString shownText(QStringView text) {
    QString shown = text.toString();
    // One character is put in for one, so an index in the shown text is still an index in the
    // box's text: "a\nb" shows as "a b", three characters both times. The cursor and the mouse
    // rely on that.
    for (QChar& c : shown) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    return shown;
}

// What screen readers learn of the box: an editable text and its value.
class LineTextBoxAccessible : public QAccessibleWidget {
public:
    explicit LineTextBoxAccessible(LineTextBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The value is the whole text, not just the part in view; the other kinds of text come from
    // QAccessibleWidget.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return static_cast<const LineTextBox*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.focusable = true;
        return s;
    }
};

// Qt passes the class name from the meta object, so the string must stay equal to the name of the
// class. Returning nullptr leaves every other object to the other factories.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("LineTextBox") && object && object->isWidgetType())
        return new LineTextBoxAccessible(static_cast<LineTextBox*>(object));
    return nullptr;
}

} // namespace

LineTextBox::LineTextBox(QWidget* parent) : QWidget(parent) {
    // The initializer of a static local runs once, so the factory is installed with the first box
    // and not again with later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute the widget would get no input method events, and composed text could
    // not be entered.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Several quick keystrokes may then arrive as one event, so a key event's text can be longer
    // than one character.
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBackgroundRole(QPalette::Base);
    // The layout keeps its glyphs between paints, so a blinking cursor does not shape the text
    // again.
    layout_.setCacheEnabled(true);
    advances_.setFont(font());
}

LineTextBox::~LineTextBox() = default;

// ---- the text and its edits

void LineTextBox::setText(const QString& text) {
    preedit_.clear();
    const bool differs = text != text_;
    text_ = text.left(maxLength_);
    undoSteps_.clear();
    redoSteps_.clear();
    separated_ = true;
    setCursorAndAnchor(static_cast<int>(text_.size()), static_cast<int>(text_.size()));
    if (differs)
        changed(false);
}

// Unlike setText(QString()), this is an edit: it can be undone and the validator may refuse it. On
// an empty box replace() finds nothing to do and gives no undo step.
void LineTextBox::clear() {
    setSelection(0, static_cast<int>(text_.size()));
    replaceSelection(QString(), Kind::Other);
}

// A negative limit counts as 0. A text that is too long is cut through setText(), which also
// empties the undo and redo stacks.
void LineTextBox::setMaxLength(int length) {
    maxLength_ = std::max(0, length);
    if (text_.size() > maxLength_)
        setText(text_.left(maxLength_));
}

// The text already in the box is not checked here; the validator is first asked at the next edit.
void LineTextBox::setValidator(const QValidator* validator) {
    validator_ = validator;
}

// As in a line edit, text put in joins the typing before it.
void LineTextBox::insert(const QString& text) {
    replaceSelection(text, Kind::Typing);
}

void LineTextBox::backspace() {
    if (hasSelectedText())
        replaceSelection(QString(), Kind::Backspace);
    else if (cursor_ > 0) {
        // A surrogate pair goes as one character: with the cursor at 2 behind a pair, from is 0
        // and both halves are removed. Removing one half would leave a broken character.
        const int from = cursor_ > 1 && text_[cursor_ - 1].isLowSurrogate() &&
                                 text_[cursor_ - 2].isHighSurrogate()
                             ? cursor_ - 2
                             : cursor_ - 1;
        replace(from, cursor_ - from, QString(), Kind::Backspace);
    }
}

void LineTextBox::del() {
    if (hasSelectedText())
        replaceSelection(QString(), Kind::Delete);
    else if (cursor_ < text_.size()) {
        // The same care as in backspace(), looking ahead: if a pair starts at the cursor, to is
        // cursor_ + 2, otherwise cursor_ + 1.
        const int to = cursor_ + 1 < text_.size() && text_[cursor_].isHighSurrogate() &&
                               text_[cursor_ + 1].isLowSurrogate()
                           ? cursor_ + 2
                           : cursor_ + 1;
        replace(cursor_, to - cursor_, QString(), Kind::Delete);
    }
}

// With nothing selected the length is 0 and this is a plain insertion at the cursor.
void LineTextBox::replaceSelection(const QString& text, Kind kind) {
    const int start = std::min(cursor_, anchor_);
    replace(start, std::abs(cursor_ - anchor_), text, kind);
}

// The one way the user's edits reach the text: the length limit cuts what is put in,
// the validator may refuse the result, and the edit goes on the undo stack.
bool LineTextBox::replace(int start, int length, QString inserted, Kind kind) {
    const int room = maxLength_ - (static_cast<int>(text_.size()) - length);
    if (inserted.size() > room) {
        inserted.truncate(std::max(0, room));
        // Half of a surrogate pair would be no character at all.
        if (!inserted.isEmpty() && inserted.back().isHighSurrogate())
            inserted.chop(1);
    }
    if (inserted.isEmpty() && length == 0)
        return false;
    QString result = text_;
    result.replace(start, length, inserted);
    int resultCursor = start + static_cast<int>(inserted.size());
    Edit edit{start, text_.mid(start, length), inserted};
    if (validator_) {
        QString checked = result;
        int checkedCursor = resultCursor;
        if (validator_->validate(checked, checkedCursor) == QValidator::Invalid)
            return false;
        // A validator that corrects the text replaces it as a whole.
        if (checked != result) {
            edit = Edit{0, text_, checked};
            result = checked;
        }
        resultCursor = std::clamp(checkedCursor, 0, static_cast<int>(result.size()));
    }
    const int cursorBefore = cursor_;
    const int anchorBefore = anchor_;
    text_ = std::move(result);
    record(std::move(edit), kind, cursorBefore, anchorBefore);
    setCursorAndAnchor(resultCursor, resultCursor);
    separated_ = kind == Kind::Other;
    changed(true);
    return true;
}

void LineTextBox::record(Edit edit, Kind kind, int cursorBefore, int anchorBefore) {
    redoSteps_.clear();
    const bool overSelection = cursorBefore != anchorBefore;
    if (joinsLastStep(kind, overSelection)) {
        Step& last = undoSteps_.back();
        last.edits.push_back(std::move(edit));
        last.kind = kind;
        last.selectionRemoved = false;
        return;
    }
    Step step{kind, overSelection && edit.inserted.isEmpty(), {}, cursorBefore, anchorBefore};
    step.edits.push_back(std::move(edit));
    undoSteps_.push_back(std::move(step));
}

// The steps a line edit makes: a keystroke joins the keystrokes of its kind before it,
// and any keystroke joins the removal of a selection before it, as long as the cursor has
// not moved away in between. Taking a selection always begins a step.
bool LineTextBox::joinsLastStep(Kind kind, bool overSelection) const {
    if (separated_ || overSelection || kind == Kind::Other || undoSteps_.empty())
        return false;
    const Step& last = undoSteps_.back();
    return last.selectionRemoved || last.kind == kind;
}

void LineTextBox::undo() {
    if (undoSteps_.empty())
        return;
    Step step = std::move(undoSteps_.back());
    undoSteps_.pop_back();
    for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit)
        text_.replace(edit->start, edit->inserted.size(), edit->removed);
    const int size = static_cast<int>(text_.size());
    setCursorAndAnchor(std::min(step.cursorBefore, size), std::min(step.anchorBefore, size));
    redoSteps_.push_back(std::move(step));
    separated_ = true;
    changed(true);
}

void LineTextBox::redo() {
    if (redoSteps_.empty())
        return;
    Step step = std::move(redoSteps_.back());
    redoSteps_.pop_back();
    for (const Edit& edit : step.edits)
        text_.replace(edit.start, edit.removed.size(), edit.inserted);
    const Edit& last = step.edits.back();
    const int position = last.start + static_cast<int>(last.inserted.size());
    setCursorAndAnchor(position, position);
    undoSteps_.push_back(std::move(step));
    separated_ = true;
    changed(true);
}

// Said last, once the box is in its new state: a receiver may put another text in.
void LineTextBox::changed(bool edited) {
    // The layout must be dropped here even if the view stays where it is: scrollToCursor() drops
    // it only when first_ moves, and the old characters would be drawn again.
    invalidateLayout();
    scrollToCursor();
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, text_);
        QAccessible::updateAccessibility(&event);
    }
    // undo() and redo() count as edits too; setText() does not. textEdited comes before
    // textChanged.
    if (edited)
        emit textEdited(text_);
    emit textChanged(text_);
}

// ---- the cursor and the selection

QString LineTextBox::selectedText() const {
    return text_.mid(std::min(cursor_, anchor_), std::abs(cursor_ - anchor_));
}

int LineTextBox::selectionStart() const {
    // Without a selection the start is -1, not the cursor's position, while selectionLength()
    // gives 0.
    return hasSelectedText() ? std::min(cursor_, anchor_) : -1;
}

int LineTextBox::selectionLength() const {
    return std::abs(cursor_ - anchor_);
}

void LineTextBox::setSelection(int start, int length) {
    const int size = static_cast<int>(text_.size());
    const int from = std::clamp(start, 0, size);
    const int to = std::clamp(start + length, 0, size);
    setCursorAndAnchor(to, from);
}

void LineTextBox::deselect() {
    setCursorAndAnchor(cursor_, cursor_);
}

// A line edit selects all by moving the cursor from the start to the end, which ends
// the undo step of the typing before.
void LineTextBox::selectAll() {
    if (!text_.isEmpty())
        separated_ = true;
    setSelection(0, static_cast<int>(text_.size()));
}

void LineTextBox::setCursorPosition(int position) {
    moveCursor(position, false);
}

void LineTextBox::home(bool mark) {
    moveCursor(0, mark);
}

void LineTextBox::end(bool mark) {
    moveCursor(static_cast<int>(text_.size()), mark);
}

// A surrogate pair counts as one step: from 0 in front of a pair, one step leads to 2. The walk
// stops at the end of the text, however many steps are asked for.
void LineTextBox::cursorForward(bool mark, int steps) {
    int position = cursor_;
    for (int i = 0; i < steps && position < text_.size(); ++i) {
        ++position;
        if (position < text_.size() && text_[position].isLowSurrogate() &&
            text_[position - 1].isHighSurrogate())
            ++position;
    }
    moveCursor(position, mark);
}

// Mirrors cursorForward(): landing on the second half of a pair takes one more step back, so the
// cursor does not stop inside a character.
void LineTextBox::cursorBackward(bool mark, int steps) {
    int position = cursor_;
    for (int i = 0; i < steps && position > 0; ++i) {
        --position;
        if (position > 0 && text_[position].isLowSurrogate() &&
            text_[position - 1].isHighSurrogate())
            --position;
    }
    moveCursor(position, mark);
}

void LineTextBox::cursorWordForward(bool mark) {
    moveCursor(wordEnd(cursor_), mark);
}

void LineTextBox::cursorWordBackward(bool mark) {
    moveCursor(wordStart(cursor_), mark);
}

// Word boundaries as a line edit finds them, from the characters around `position`
// only: a word longer than that reach ends there.
int LineTextBox::wordBoundary(int position, bool forward) const {
    // At most 512 characters are laid out for one search, however long the text is. At position
    // 1000 of 5000 the piece runs from 744 to 1256 and the search starts at 256 in it; a boundary
    // found at 260 is 1004 in the text.
    constexpr int Reach = 256;
    const int size = static_cast<int>(text_.size());
    const int from = std::max(0, position - Reach);
    const int to = std::min(size, position + Reach);
    const QTextLayout words(text_.mid(from, to - from), font());
    const int inReach = position - from;
    return from + (forward ? words.nextCursorPosition(inReach, QTextLayout::SkipWords)
                           : words.previousCursorPosition(inReach, QTextLayout::SkipWords));
}

int LineTextBox::wordEnd(int position) const {
    return wordBoundary(position, true);
}

int LineTextBox::wordStart(int position) const {
    return wordBoundary(position, false);
}

// The word at `position` without the blanks after it, as a double click in a line edit
// selects it.
void LineTextBox::selectWordAt(int position) {
    const int size = static_cast<int>(text_.size());
    const int next = std::min(position + 1, size);
    const int from = wordStart(next);
    int to = wordEnd(from);
    while (to > position && to > from && text_[to - 1].isSpace())
        --to;
    if (from != cursor_ || to != cursor_)
        separated_ = true;
    setCursorAndAnchor(to, from);
}

void LineTextBox::moveCursor(int position, bool mark) {
    const int to = std::clamp(position, 0, static_cast<int>(text_.size()));
    // Typing goes on in the same undo step until the cursor moves elsewhere.
    if (to != cursor_)
        separated_ = true;
    setCursorAndAnchor(to, mark ? anchor_ : to);
}

// Takes positions as they are: callers must bring them into the text first. It leaves merging_
// alone, since replace() comes through here after each keystroke and the run must go on.
void LineTextBox::setCursorAndAnchor(int cursor, int anchor) {
    const int oldCursor = cursor_;
    // True when there is a selection before or after and one of its ends moves. From cursor and
    // anchor 3 to both 4 only the cursor has moved; from 3 and 5 to both 4 a selection has
    // vanished.
    const bool selectionMoved =
        (cursor_ != anchor_ || cursor != anchor) && (cursor_ != cursor || anchor_ != anchor);
    cursor_ = cursor;
    anchor_ = anchor;
    scrollToCursor();
    restartBlinking();
    update();
    if (oldCursor != cursor_) {
        emit cursorPositionChanged(oldCursor, cursor_);
        if (QAccessible::isActive() && hasFocus()) {
            QAccessibleTextCursorEvent event(this, cursor_);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (selectionMoved)
        emit selectionChanged();
}

// ---- the clipboard

void LineTextBox::copy() const {
    // Without a selection the clipboard keeps what it holds.
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LineTextBox::cut() {
    if (!hasSelectedText())
        return;
    copy();
    replaceSelection(QString(), Kind::Delete);
}

// The clipboard's text goes in as it is, line breaks included: what a one-line text
// keeps of them is the owner's choice.
void LineTextBox::paste() {
    const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // An empty clipboard still removes the selected text, since the selection is replaced with
    // nothing.
    if (!pasted.isEmpty() || hasSelectedText())
        replaceSelection(pasted, Kind::Other);
}

void LineTextBox::copyToSelectionClipboard() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only some platforms, such as X11, have this second clipboard, which is pasted with the
    // middle button.
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// ---- what is in view

QRect LineTextBox::textRect() const {
    // Layout, painting, the mouse and the input method all measure from this rectangle, so they
    // agree on where the text starts.
    const QStyleOptionFrame option = frameOption(*this);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .adjusted(HorizontalMargin, VerticalMargin, -HorizontalMargin, -VerticalMargin);
}

// The first character from which the text up to `end` fits into `width`; it looks at
// no more characters than fit.
int LineTextBox::startFitting(int end, qreal width) const {
    int start = end;
    qreal used = 0;
    while (start > 0) {
        // Goes back from the end until the next character would not fit: with advances of 10, end
        // 8 and width 35, three characters fit and start is 5. With no width at all, start stays
        // at end.
        const qreal next = advances_(text_[start - 1]);
        if (used + next > width)
            break;
        used += next;
        --start;
    }
    // A start between the halves of a pair moves one to the right, so the pair is left out rather
    // than cut.
    if (start > 0 && start < text_.size() && text_[start].isLowSurrogate())
        ++start;
    return start;
}

// Scrolls no further than needed to show the cursor, and shows as much of the text as
// fits when its end is in view.
void LineTextBox::scrollToCursor() {
    advances_.setFont(font());
    // The cursor's own width is set aside, so that it can still be seen behind the last character.
    const qreal width =
        textRect().width() - style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const int size = static_cast<int>(text_.size());
    const int before = first_;
    // The text may have become shorter than the part that was scrolled out.
    first_ = std::min(first_, size);
    if (cursor_ < first_)
        first_ = cursor_;
    // Text being composed stands at the cursor and takes room of its own.
    qreal composing = 0;
    for (const QChar c : preedit_)
        composing += advances_(c);
    // Moves the view right just far enough to show the cursor: with advances of 10, a width of 50
    // and the cursor at 8, first_ becomes at least 3.
    first_ = std::max(first_, startFitting(cursor_, std::max<qreal>(0, width - composing)));
    // Moves the view back left when there is empty space behind the text: 8 characters of 10 in a
    // width of 50 with first_ at 6 give 3. It cannot push the cursor out, since the stretch up to
    // the end starts no earlier than the one up to the cursor.
    first_ = std::min(first_, startFitting(size, width - composing));
    if (first_ != before)
        invalidateLayout();
}

// Only sets a flag; the work waits for ensureLayout(), so several changes before the next paint
// cost one layout.
void LineTextBox::invalidateLayout() {
    layoutValid_ = false;
}

void LineTextBox::ensureLayout() const {
    if (layoutValid_)
        return;
    advances_.setFont(font());
    const qreal width = textRect().width();
    const int size = static_cast<int>(text_.size());
    int end = first_;
    // The width is compared before each advance is added, so the character that crosses the right
    // edge is included: with advances of 10 and a width of 35, four are counted, and ExtraLaidOut
    // makes eight.
    for (qreal used = 0; end < size && used <= width; ++end)
        used += advances_(text_[end]);
    end = std::min(size, end + ExtraLaidOut);
    if (end < size && text_[end].isLowSurrogate())
        ++end;
    laidOutEnd_ = end;
    // From here on, position i in the layout stands for first_ + i in the text, as long as nothing
    // is being composed.
    layout_.setText(shownText(QStringView(text_).mid(first_, end - first_)));
    layout_.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    // Composed text is shown at the cursor without being part of text_. The layout object is used
    // again and again, so an earlier composition must be cleared when there is none to show.
    if (!preedit_.isEmpty() && cursor_ >= first_ && cursor_ <= end)
        layout_.setPreeditArea(cursor_ - first_, preedit_);
    else
        layout_.setPreeditArea(-1, QString());
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    // A width far beyond any box keeps the whole stretch in this single line, which is the only
    // one created.
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout_.endLayout();
    layoutValid_ = true;
}

int LineTextBox::laidOutLength() const {
    ensureLayout();
    return laidOutEnd_ - first_;
}

int LineTextBox::indexAt(const QPoint& point) const {
    ensureLayout();
    const QRect area = textRect();
    // Left of the text the mouse pulls the text to the right one character at a time.
    if (point.x() < area.left())
        return std::max(0, first_ - 1);
    const QTextLine line = layout_.lineAt(0);
    int position = line.xToCursor(point.x() - area.left());
    const int composing = static_cast<int>(preedit_.size());
    // Takes the composed text out of the position. With the cursor at 3 in the layout and 2
    // composed characters, position 7 becomes 5, and a position inside the composed text becomes
    // 3, the cursor itself.
    if (composing > 0 && cursor_ - first_ < position)
        position = std::max(cursor_ - first_, position - composing);
    // To the right of the text this gives the end of the laid-out stretch, a few characters past
    // the edge, so dragging there scrolls the text on.
    return std::min(first_ + position, laidOutEnd_);
}

QSize LineTextBox::sizeHint() const {
    // The font may still change until the widget is polished, so it must be polished before it is
    // measured.
    ensurePolished();
    const QFontMetrics metrics(font());
    const int height = std::max(metrics.height(), 14) + 2 * VerticalMargin;
    // Room for 17 letters x; the style then adds its frame around the text.
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame option = frameOption(*this);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize LineTextBox::minimumSizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(font());
    const int height = metrics.height() + 2 * VerticalMargin;
    // At least the widest character of the font can be seen.
    const int width = metrics.maxWidth() + 2 * HorizontalMargin;
    QStyleOptionFrame option = frameOption(*this);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

// ---- drawing

void LineTextBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame option = frameOption(*this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    ensureLayout();
    const QRect area = textRect();
    painter.setClipRect(area);
    const QFontMetrics metrics(font());
    // Centres the line in the box: an area 20 high and a font 15 high leave (20 - 15 + 1) / 2 = 3
    // pixels above it.
    const QPointF origin(area.left(), area.top() + (area.height() - metrics.height() + 1) / 2);

    QList<QTextLayout::FormatRange> selections;
    // The selection is cut to the stretch that is laid out, since either end may be scrolled out
    // of view; from < to then tells whether any of it is left to draw.
    const int from = std::max(std::min(cursor_, anchor_), first_);
    const int to = std::min(std::max(cursor_, anchor_), laidOutEnd_);
    if (hasSelectedText() && from < to) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextLayout::FormatRange selection;
        selection.start = from - first_;
        selection.length = to - from;
        // Past the cursor the laid-out text holds the text being composed.
        if (!preedit_.isEmpty() && from >= cursor_)
            selection.start += static_cast<int>(preedit_.size());
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections.append(selection);
    }
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    layout_.draw(&painter, origin, selections);

    if (hasFocus() && cursorShown_ && cursor_ >= first_ && cursor_ <= laidOutEnd_) {
        const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
        // While text is being composed the cursor stands behind it: 3 in the layout and 2 composed
        // characters put it at 5.
        const int inLayout = cursor_ - first_ + layout_.preeditAreaText().size();
        layout_.drawCursor(&painter, origin,
                           preedit_.isEmpty() ? cursor_ - first_ : std::max(0, inLayout),
                           cursorWidth);
    }
}

void LineTextBox::restartBlinking() {
    // Every cursor move comes through here, so the cursor shows at once and stays for a full half
    // period, even while a key is held down.
    cursorShown_ = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers on and off together, so the timer runs at half of it: 1000 ms switches
    // every 500 ms. With a time of 0 or 1 the cursor stays lit without blinking.
    if (hasFocus() && flashTime > 1)
        blink_.start(flashTime / 2, this);
    else
        blink_.stop();
}

void LineTextBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        cursorShown_ = !cursorShown_;
        update();
    } else if (event->timerId() == tripleClick_.timerId()) {
        // The timer would fire again and again; stopping it at its first shot ends the time in
        // which a third click selects everything.
        tripleClick_.stop();
    }
    QWidget::timerEvent(event);
}

// ---- keys

// A key that types its text, as a line edit decides it: Ctrl and Ctrl+Shift type nothing
// (they are the window's or the box's commands), but Ctrl+Alt does, for the keyboards on
// which it stands for AltGr, and so do Alt and Meta when no shortcut has taken the key.
bool LineTextBox::isTextInput(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    // Joiners and direction marks, which some keyboards give with Ctrl+Shift.
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

// The keys the box takes before the window's shortcuts see them, the same as a line
// edit takes: its editing commands, and keys without a modifier but Shift. A key with
// Alt, Meta or Ctrl+Alt goes to the window's shortcuts and access keys first; only when
// none takes it does it come back to the box as a key press, and may type.
bool LineTextBox::handlesShortcut(const QKeyEvent* event) {
    static constexpr QKeySequence::StandardKey claimed[] = {
        QKeySequence::Copy,
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::SelectAll,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfBlock,
        QKeySequence::MoveToEndOfBlock,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
    };
    for (const auto key : claimed)
        if (event->matches(key))
            return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier &&
        modifiers != Qt::KeypadModifier)
        return false;
    // Below Escape lie the keys that type: letters, digits, punctuation, the space.
    if (event->key() < Qt::Key_Escape)
        return true;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

bool LineTextBox::handleKey(QKeyEvent* event) {
    if (handleCommand(event))
        return true;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    // Backspace with any modifier deletes, as in a line edit: with Ctrl the word before.
    case Qt::Key_Backspace:
        if (control) {
            cursorWordBackward(true);
            del();
        } else {
            backspace();
        }
        return true;
    // A line edit gives Ctrl+Up and Ctrl+Down to its completer, which the box has not.
    case Qt::Key_Up:
    case Qt::Key_Down:
        return control;
    default:
        break;
    }
    if (!isTextInput(event))
        return false;
    replaceSelection(event->text(), Kind::Typing);
    return true;
}

// The editing commands of a line edit, by the platform's keys for them. The moves to the
// start and end of the document are no commands of a one-line edit: it claims their keys
// and does nothing with them.
bool LineTextBox::handleCommand(QKeyEvent* event) {
    struct Move {
        QKeySequence::StandardKey key;
        void (LineTextBox::*action)(bool);
        bool mark;
    };
    static const Move moves[] = {
        {QKeySequence::MoveToStartOfLine, &LineTextBox::home, false},
        {QKeySequence::MoveToStartOfBlock, &LineTextBox::home, false},
        {QKeySequence::SelectStartOfLine, &LineTextBox::home, true},
        {QKeySequence::SelectStartOfBlock, &LineTextBox::home, true},
        {QKeySequence::MoveToEndOfLine, &LineTextBox::end, false},
        {QKeySequence::MoveToEndOfBlock, &LineTextBox::end, false},
        {QKeySequence::SelectEndOfLine, &LineTextBox::end, true},
        {QKeySequence::SelectEndOfBlock, &LineTextBox::end, true},
        {QKeySequence::MoveToNextWord, &LineTextBox::cursorWordForward, false},
        {QKeySequence::MoveToPreviousWord, &LineTextBox::cursorWordBackward, false},
        {QKeySequence::SelectNextWord, &LineTextBox::cursorWordForward, true},
        {QKeySequence::SelectPreviousWord, &LineTextBox::cursorWordBackward, true},
    };
    for (const Move& move : moves) {
        if (event->matches(move.key)) {
            (this->*move.action)(move.mark);
            return true;
        }
    }
    if (event->matches(QKeySequence::Undo))
        undo();
    else if (event->matches(QKeySequence::Redo))
        redo();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::DeleteEndOfLine))
        cutFrom(cursor_, static_cast<int>(text_.size()));
    else if (event->matches(QKeySequence::DeleteCompleteLine))
        cutFrom(0, static_cast<int>(text_.size()));
    // An arrow without Shift drops the selection, as in a line edit: it goes to the
    // selection's end, or with the Windows keys on from the cursor.
    else if (event->matches(QKeySequence::MoveToNextChar)) {
        if (hasSelectedText() && arrowsStopAtSelectionEnds())
            moveCursor(std::max(cursor_, anchor_), false);
        else
            cursorForward(false);
    } else if (event->matches(QKeySequence::MoveToPreviousChar)) {
        if (hasSelectedText() && arrowsStopAtSelectionEnds())
            moveCursor(std::min(cursor_, anchor_), false);
        else
            cursorBackward(false);
    } else if (event->matches(QKeySequence::SelectNextChar))
        cursorForward(true);
    else if (event->matches(QKeySequence::SelectPreviousChar))
        cursorBackward(true);
    else if (event->matches(QKeySequence::Delete))
        del();
    else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        if (!hasSelectedText())
            moveCursor(wordEnd(cursor_), true);
        replaceSelection(QString(), Kind::Delete);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (!hasSelectedText())
            moveCursor(wordStart(cursor_), true);
        replaceSelection(QString(), Kind::Backspace);
    } else
        return false;
    return true;
}

// Which of the two the platform's keyboard scheme does, as its line edit shows: the
// scheme itself is known only to the platform's private interfaces.
bool LineTextBox::arrowsStopAtSelectionEnds() {
    static const bool atEnds = [] {
        QLineEdit probe(QStringLiteral("ab"));
        probe.setSelection(0, 2);
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(&probe, &left);
        return probe.cursorPosition() == 0;
    }();
    return atEnds;
}

// Ctrl+K and Ctrl+U of some keyboards: the text from `from` to `to` goes to the clipboard.
void LineTextBox::cutFrom(int from, int to) {
    setSelection(from, to - from);
    cut();
}

void LineTextBox::keyPressEvent(QKeyEvent* event) {
    // Enter is the window's: the box says so and leaves the key to it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        // An ignored key goes on to the parent, where a dialog can press its default button;
        // receivers of returnPressed have run by then.
        event->ignore();
        return;
    }
    if (handleKey(event))
        event->accept();
    else
        event->ignore();
}

bool LineTextBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handlesShortcut(key)) {
            // Nothing is done yet: accepting the override makes Qt send the key as an ordinary key
            // press instead of a shortcut, and keyPressEvent() then acts on it.
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// ---- the mouse

void LineTextBox::mousePressEvent(QMouseEvent* event) {
    const int position = indexAt(event->position().toPoint());
    if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            // The text goes in where the click was. Moving the cursor first drops the selection,
            // so the paste does not replace it.
            moveCursor(position, false);
            const QString pasted = clipboard->text(QClipboard::Selection);
            if (!pasted.isEmpty())
                replaceSelection(pasted, Kind::Other);
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        // Other buttons are left to the parent; the context menu comes by an event of its own.
        event->ignore();
        return;
    }
    // mouseDoubleClickEvent() started this timer, so a press while it runs is the third click. It
    // returns before mouseSelecting_ is set, so moving the mouse afterwards keeps everything
    // selected.
    if (tripleClick_.isActive()) {
        tripleClick_.stop();
        selectAll();
        return;
    }
    mouseSelecting_ = true;
    // Shift keeps the anchor, so a click with it stretches the selection to the clicked place.
    moveCursor(position, event->modifiers() & Qt::ShiftModifier);
}

void LineTextBox::mouseMoveEvent(QMouseEvent* event) {
    // Only a drag that began with a plain press selects; after a double click the word stays
    // selected as it is.
    if (!mouseSelecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    moveCursor(indexAt(event->position().toPoint()), true);
}

void LineTextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && mouseSelecting_) {
        mouseSelecting_ = false;
        copyToSelectionClipboard();
    }
}

void LineTextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    selectWordAt(indexAt(event->position().toPoint()));
    copyToSelectionClipboard();
    // From now on, and for as long as a double click may take, another press counts as the third
    // click.
    tripleClick_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
}

void LineTextBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    auto add = [&menu](const QString& caption, bool enabled, auto&& action) {
        QAction* item = menu.addAction(caption);
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, &menu, action);
    };
    add(tr("&Undo"), isUndoAvailable(), [this] { undo(); });
    add(tr("&Redo"), isRedoAvailable(), [this] { redo(); });
    menu.addSeparator();
    add(tr("Cu&t"), hasSelectedText(), [this] { cut(); });
    add(tr("&Copy"), hasSelectedText(), [this] { copy(); });
    add(tr("&Paste"), !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    add(tr("Delete"), hasSelectedText(), [this] { replaceSelection(QString(), Kind::Delete); });
    menu.addSeparator();
    add(tr("Select All"), !text_.isEmpty(), [this] { selectAll(); });
    menu.exec(event->globalPos());
}

// ---- focus, input methods, the widget's state

void LineTextBox::focusInEvent(QFocusEvent* event) {
    // The keyboard brings the whole text ready to be typed over, as in every line edit.
    const Qt::FocusReason reason = event->reason();
    // A click is not among these reasons, since it puts the cursor where it lands. A selection
    // that is already there is kept.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText())
        selectAll();
    restartBlinking();
    update();
    QWidget::focusInEvent(event);
}

void LineTextBox::focusOutEvent(QFocusEvent* event) {
    // Leaving for another control drops the selection; leaving for a menu or another
    // window keeps it, as in every line edit.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        deselect();
    blink_.stop();
    // If the focus goes in the middle of a drag, later mouse moves must not go on selecting.
    mouseSelecting_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void LineTextBox::inputMethodEvent(QInputMethodEvent* event) {
    const bool hadPreedit = !preedit_.isEmpty();
    preedit_ = event->preeditString();
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        int start = std::min(cursor_, anchor_);
        int length = std::abs(cursor_ - anchor_);
        // The input method may name a stretch relative to the cursor instead of the selection:
        // with the cursor at 5, start -2 and length 2 replace 3 to 5. Both values are brought into
        // the text.
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            start =
                std::clamp(cursor_ + event->replacementStart(), 0, static_cast<int>(text_.size()));
            length =
                std::clamp(event->replacementLength(), 0, static_cast<int>(text_.size()) - start);
        }
        // Committed text takes the same way as typing, so the length limit and the validator hold
        // for it too.
        replace(start, length, event->commitString(), Kind::Other);
    } else if (hadPreedit || !preedit_.isEmpty()) {
        // text_ is unchanged while text is composed, so no signal is sent; only the layout and the
        // room for the cursor have to follow.
        invalidateLayout();
        scrollToCursor();
        update();
    }
    event->accept();
}

QVariant LineTextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle: {
        ensureLayout();
        const QRect area = textRect();
        const QFontMetrics metrics(font());
        // The cursor may lie outside the laid-out stretch, where the layout has no place for it,
        // so the nearest end is used.
        const int inLayout = std::clamp(cursor_ - first_, 0, laidOutEnd_ - first_);
        const qreal x = layout_.lineAt(0).cursorToX(inLayout);
        const int top = area.top() + (area.height() - metrics.height() + 1) / 2;
        return QRect(area.left() + qRound(x), top, 1, metrics.height());
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor_;
    case Qt::ImAnchorPosition:
        return anchor_;
    case Qt::ImSurroundingText:
        // The whole text is given, so the cursor and anchor positions above can be used as indices
        // into it without a shift.
        return text_;
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return maxLength_;
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhNone);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void LineTextBox::resizeEvent(QResizeEvent* event) {
    // The width decides how many characters are laid out, so the layout is stale even if first_
    // stays. A wider box may also bring back text that was scrolled out on the left.
    invalidateLayout();
    scrollToCursor();
    QWidget::resizeEvent(event);
}

void LineTextBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The advances must follow the new font before scrollToCursor() measures with them. A new
        // style can change the frame and the cursor's width, and with them the room for the text.
        advances_.setFont(font());
        invalidateLayout();
        scrollToCursor();
        update();
    }
    QWidget::changeEvent(event);
}
