#include "dialogs/frmmessages.h"

#include "base/onelinetext.h"
#include "dialogs/charsettext.h"
#include "dialogs/charsetvalidator.h"
#include "dialogs/linetextbox.h"
#include "dialogs/visibletextdelegate.h"
#include "document/commands/setmessagecommand.h"
#include "document/mapdocument.h"
#include "editor/busypointer.h"
#include "editor/buttonkeys.h"
#include "editor/editordocument.h"
#include "editor/twips.h"
#include "editor/undoshortcuts.h"

#include <QFont>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStringList>

frmMessages::frmMessages(EditorDocument& document, QWidget* parent)
    : QDialog(parent), document_(document) {
    setObjectName(QStringLiteral("frmMessages"));
    setWindowTitle(QStringLiteral("Messages"));
    // A normal sizable border; the controls are placed by hand and stay where they are
    // when the window is resized.
    resize(fromTwips(6015), fromTwips(5100));
    createControls();
    fillList();
    installUndoShortcuts(*this, document_);
    connect(&document_, &EditorDocument::messageChanged, this, &frmMessages::messageChanged);
}

void frmMessages::createControls() {
    // A message may be 32767 characters long; the box lays out only what it shows of it.
    txtMessage = new LineTextBox(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setGeometry(twipsRect(120, 120, 5775, 285));
    // A longer message could not be saved: the file stores its length as i16.
    txtMessage->setMaxLength(qx::MaxMessageLength);
    txtMessage->setValidator(new CharsetValidator(txtMessage));
    // The map's Latin characters need no shaping; without it the box's layout costs less.
    QFont font = txtMessage->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    txtMessage->setFont(font);

    lstMessages = new QListWidget(this);
    lstMessages->setObjectName(QStringLiteral("lstMessages"));
    lstMessages->setGeometry(twipsRect(120, 525, 5775, 3960));
    lstMessages->setSelectionMode(QAbstractItemView::SingleSelection);
    lstMessages->setUniformItemSizes(true);
    lstMessages->setItemDelegate(new VisibleTextDelegate(lstMessages));

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twipsRect(4680, 4605, 1215, 375));
    // The window has no default button: Enter in the text box must not close it.
    SetButtonKeys(*this, nullptr);

    connect(cmdClose, &QPushButton::clicked, this, &frmMessages::accept);
    connect(txtMessage, &LineTextBox::textChanged, this, &frmMessages::textChanged);
    connect(lstMessages, &QListWidget::currentRowChanged, this, &frmMessages::selectionChanged);
    connect(lstMessages, &QListWidget::itemSelectionChanged, this, &frmMessages::keepOneSelected);
}

void frmMessages::fillList() {
    const BusyPointer busy(Qt::BusyCursor);
    QStringList lines;
    lines.reserve(qx::MessageCount);
    for (int i = 0; i < qx::MessageCount; ++i)
        lines.append(listLine(i, message(i)));
    lstMessages->addItems(lines);
    lstMessages->setCurrentRow(0);
}

QString frmMessages::listLine(int index, std::string_view text) {
    const std::string_view shown = text.substr(0, ListTextLength);
    QString line;
    // Up to three digits and ": ", the text, "…".
    line.reserve(5 + static_cast<qsizetype>(shown.size()) + 1);
    line += QString::number(index);
    line += QStringLiteral(": ");
    qx::appendTextFromBytes(line, shown);
    if (text.size() > ListTextLength)
        line += QChar(0x2026); // …
    return line;
}

std::string_view frmMessages::message(int index) const {
    return document_.map().MessageTable[index];
}

void frmMessages::Update() {
    const int row = lstMessages->currentRow();
    if (row < 0)
        return;
    // The undo step of the message shown so far ends here.
    if (row != currentIndex_)
        document_.endStep();
    currentIndex_ = static_cast<std::int16_t>(row);
    txtMessage->setText(qx::textFromBytes(message(currentIndex_)));
}

void frmMessages::selectionChanged() {
    Update();
    // While the window loads it is not on screen yet, and the focus stays where it is.
    if (txtMessage->isVisible() && txtMessage->isEnabled())
        txtMessage->setFocus();
}

// A Ctrl+click would leave the list without a selected line; the list always has one.
void frmMessages::keepOneSelected() {
    if (lstMessages->selectedItems().isEmpty() && lstMessages->currentItem())
        lstMessages->currentItem()->setSelected(true);
}

void frmMessages::textChanged(const QString& text) {
    // Showing a message puts its own text in; only a real edit marks the map changed.
    if (qx::showsBytes(text, message(currentIndex_)))
        return;
    const auto bytes = qx::bytesFromText(text);
    // The validator keeps such characters out of the box; nothing is stored that the
    // map could not hold.
    if (!bytes)
        return;
    // The box takes one line: a paste of several lines is stored as one.
    const qx::OneLineText edited = qx::joinInsertedLines(message(currentIndex_), *bytes);
    {
        const QScopedValueRollback<bool> editing(editing_, true);
        document_.push(std::make_unique<qx::SetMessageCommand>(currentIndex_, edited.text));
    }
    showLine(currentIndex_);
    if (edited.text != *bytes) {
        // The stored text now equals the box's, so this change stores nothing more.
        txtMessage->setText(qx::textFromBytes(edited.text));
        txtMessage->setCursorPosition(static_cast<int>(edited.insertedEnd));
    }
}

// An edit past the characters the line shows leaves it as it is.
void frmMessages::showLine(int index) {
    QListWidgetItem* line = lstMessages->item(index);
    const QString newLine = listLine(index, message(index));
    if (line->text() != newLine)
        line->setText(newLine);
}

void frmMessages::messageChanged(int index) {
    if (editing_ || index < 0 || index >= lstMessages->count())
        return;
    showLine(index);
    // The box takes the text the message now has; that stores nothing, as when a
    // message is shown.
    if (index == currentIndex_)
        txtMessage->setText(qx::textFromBytes(message(index)));
}

// Closing the editor ends the undo step of the message it shows.
void frmMessages::done(int result) {
    document_.endStep();
    QDialog::done(result);
}

// The window has no cancel button: Escape does not close it.
void frmMessages::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
