#include "palettes/historywindow.h"

#include "editor/editordocument.h"

#include <QListWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// The marks of a line, as bits.
constexpr std::uint8_t Current = 1; // the state the document is in
constexpr std::uint8_t Undone = 2;  // a step undone, still to redo
constexpr std::uint8_t Saved = 4;   // the state last saved, made or opened
constexpr std::uint8_t Unshown = 8; // a line whose text and look are still to be set

// The size the window opens at, frame included.
constexpr QSize FrameSize(200, 300);

} // namespace

HistoryWindow::HistoryWindow(EditorDocument& document, std::function<void()> beforeStep,
                             QWidget* parent)
    : QWidget(parent), document_(document), beforeStep_(std::move(beforeStep)) {
    setObjectName(QStringLiteral("historyWindow"));
    setWindowTitle(QStringLiteral("History"));
    lstSteps = new QListWidget(this);
    lstSteps->setObjectName(QStringLiteral("lstSteps"));
    // The list takes clicks only: a key typed into it would move the document by a
    // search among the names.
    lstSteps->setFocusPolicy(Qt::NoFocus);
    lstSteps->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lstSteps);

    connect(lstSteps, &QListWidget::currentRowChanged, this, &HistoryWindow::moveTo);
    connect(&document_, &EditorDocument::undoStateChanged, this, &HistoryWindow::showSteps);
    connect(&document_, &EditorDocument::dirtyFlagsChanged, this, &HistoryWindow::showSteps);
    connect(&document_, &EditorDocument::cleanPlaceChanged, this, &HistoryWindow::showSteps);
    connect(&document_, &EditorDocument::documentReplaced, this, [this] {
        forgetSteps();
        showSteps();
    });
}

QString HistoryWindow::startText(bool stepsDropped) {
    return stepsDropped ? QStringLiteral("(older steps dropped)") : QStringLiteral("(start)");
}

void HistoryWindow::toggle() {
    toolwindow::toggle(*this, placed_, FrameSize, toolwindow::Corner::TopRight);
}

void HistoryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showSteps();
}

void HistoryWindow::moveTo(int row) {
    if (row < 0 || moving_)
        return;
    const auto target = static_cast<std::size_t>(row);
    if (beforeStep_)
        beforeStep_();
    {
        // One step at a time, as the undo keys go: each step's signals keep the other
        // windows and the locks of a sprite path in step; the list catches up once.
        const QScopedValueRollback<bool> moving(moving_, true);
        while (document_.history().position() > target && document_.canUndo())
            document_.undo();
        while (document_.history().position() < target && document_.canRedo())
            document_.redo();
    }
    showSteps();
}

void HistoryWindow::showSteps() {
    if (moving_ || !isVisible())
        return;
    const qx::EditHistory::StepListing listing = document_.history().listSteps();
    const QSignalBlocker blocker(lstSteps);
    followNames(listing.names, listing.dropped);
    showMarks(listing.position, listing.savedPosition);
}

void HistoryWindow::forgetSteps() {
    const QSignalBlocker blocker(lstSteps);
    lstSteps->clear();
    names_.clear();
    marks_.clear();
    dropped_ = 0;
}

// Only the lines that changed are touched: during a stroke the history changes on every
// block, and the list may hold thousands of steps.
void HistoryWindow::followNames(const std::vector<std::string_view>& names, std::size_t dropped) {
    if (dropped < dropped_)
        forgetSteps();
    if (lstSteps->count() == 0) {
        lstSteps->addItem(QString());
        marks_.push_back(Unshown);
    }
    if ((dropped > 0) != (dropped_ > 0))
        marks_[0] = Unshown;
    // The steps dropped for the bound leave from the front.
    const std::size_t gone = std::min(dropped - dropped_, names_.size());
    for (std::size_t k = 0; k < gone; ++k)
        delete lstSteps->takeItem(1);
    names_.erase(names_.begin(), names_.begin() + static_cast<std::ptrdiff_t>(gone));
    marks_.erase(marks_.begin() + 1, marks_.begin() + 1 + static_cast<std::ptrdiff_t>(gone));
    dropped_ = dropped;
    // Steps undone and then replaced by a new one differ from there on.
    const auto differ = std::mismatch(names_.begin(), names_.end(), names.begin(), names.end());
    const auto same = static_cast<std::size_t>(differ.first - names_.begin());
    while (names_.size() > same) {
        delete lstSteps->takeItem(lstSteps->count() - 1);
        names_.pop_back();
        marks_.pop_back();
    }
    for (std::size_t k = same; k < names.size(); ++k) {
        lstSteps->addItem(QString());
        names_.push_back(names[k]);
        marks_.push_back(Unshown);
    }
}

void HistoryWindow::showMarks(std::size_t position, std::optional<std::size_t> saved) {
    const QBrush undoneText = lstSteps->palette().brush(QPalette::Disabled, QPalette::Text);
    for (std::size_t row = 0; row < marks_.size(); ++row) {
        std::uint8_t mark = row == position ? Current : row > position ? Undone : 0;
        if (saved == row)
            mark |= Saved;
        if (mark == marks_[row])
            continue;
        marks_[row] = mark;
        QListWidgetItem* line = lstSteps->item(static_cast<int>(row));
        QString text = row == 0 ? startText(dropped_ > 0)
                                : QString::fromUtf8(names_[row - 1].data(),
                                                    static_cast<qsizetype>(names_[row - 1].size()));
        if (mark & Saved)
            text += QStringLiteral(" (saved)");
        line->setText(text);
        QFont font = lstSteps->font();
        font.setBold(mark & Current);
        line->setFont(font);
        if (mark & Undone)
            line->setForeground(undoneText);
        else
            line->setData(Qt::ForegroundRole, QVariant());
    }
    QListWidgetItem* current = lstSteps->item(static_cast<int>(position));
    lstSteps->setCurrentItem(current);
    lstSteps->scrollToItem(current);
}
