#include "palettes/problemswindow.h"

#include "document/mapcheck.h"
#include "editor/editordocument.h"
#include "palettes/problemlistmodel.h"

#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// The size the window opens at, frame included: wide enough for a line of `qxm check`.
constexpr QSize FrameSize(760, 220);

} // namespace

ProblemsWindow::ProblemsWindow(EditorDocument& document,
                               std::function<void(qx::BlockPosition)> showBlock, QWidget* parent)
    : QWidget(parent), document_(document), showBlock_(std::move(showBlock)) {
    setObjectName(QStringLiteral("problemsWindow"));
    setWindowTitle(QStringLiteral("Problems"));
    model_ = new ProblemListModel(this);
    lstProblems = new QTableView(this);
    lstProblems->setObjectName(QStringLiteral("lstProblems"));
    lstProblems->setModel(model_);
    lstProblems->setShowGrid(false);
    lstProblems->setWordWrap(false);
    lstProblems->setTabKeyNavigation(false);
    lstProblems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstProblems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstProblems->setSelectionMode(QAbstractItemView::SingleSelection);
    // A table rather than a tree: every row has the height of one line, so the rows are
    // placed by arithmetic, where a tree lays out each of its tens of thousands again
    // after every check.
    QHeaderView* rows = lstProblems->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(lstProblems->fontMetrics().height() + 4);
    QHeaderView* columns = lstProblems->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setStretchLastSection(true);
    // Fixed widths: fitting the columns to their contents would read every row.
    columns->resizeSection(ProblemListModel::SeverityColumn, 80);
    columns->resizeSection(ProblemListModel::BlockColumn, 64);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setContentsMargins(4, 2, 4, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lstProblems, 1);
    layout->addWidget(lblSummary);

    // Enter, or a double click (on desktops that activate with one click, a click).
    connect(lstProblems, &QAbstractItemView::activated, this, &ProblemsWindow::jumpTo);
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(CheckDelayMs);
    connect(&checkTimer_, &QTimer::timeout, this, &ProblemsWindow::checkNow);
    connect(&document_, &EditorDocument::documentChanged, this, &ProblemsWindow::noteChange);
    connect(&document_, &EditorDocument::documentReplaced, this, [this] {
        model_->noteEverything();
        scheduleCheck();
    });
}

void ProblemsWindow::toggle() {
    toolwindow::toggle(*this, placed_, FrameSize, toolwindow::Corner::BottomRight);
}

std::vector<qx::Finding> ProblemsWindow::findings() const {
    return model_->findings();
}

QString ProblemsWindow::summaryText(qsizetype errors, qsizetype warnings) {
    const auto count = [](qsizetype n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    QStringList parts;
    if (errors > 0)
        parts << count(errors, "error", "errors");
    if (warnings > 0)
        parts << count(warnings, "warning", "warnings");
    return parts.isEmpty() ? QStringLiteral("No problems") : parts.join(QStringLiteral(", "));
}

void ProblemsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hidden, the window followed nothing.
    model_->noteEverything();
    checkNow();
}

void ProblemsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    checkTimer_.stop();
}

// The first change of a burst starts the timer, and the ones after it wait for the same
// check: a stroke across the map is checked every CheckDelayMs while it goes on.
void ProblemsWindow::scheduleCheck() {
    if (isVisible() && !checkTimer_.isActive())
        checkTimer_.start();
}

// Hidden, the window notes nothing: it looks at the whole map when shown again.
void ProblemsWindow::noteChange(const qx::DocumentChange& change) {
    if (!isVisible())
        return;
    model_->note(change, document_.state().doc.SpriteTemplates.size());
    scheduleCheck();
}

void ProblemsWindow::checkNow() {
    checkTimer_.stop();
    if (model_->check(document_.state().doc) || lblSummary->text().isEmpty())
        lblSummary->setText(summaryText(model_->errors(), model_->warnings()));
}

void ProblemsWindow::jumpTo(const QModelIndex& index) {
    if (!index.isValid() || !showBlock_)
        return;
    const qx::Finding& finding = model_->finding(index.row());
    if (finding.block)
        showBlock_(*finding.block);
}
