#include "palettes/problemlistmodel.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <algorithm>
#include <utility>

ProblemListModel::ProblemListModel(QObject* parent)
    : QAbstractTableModel(parent),
      errorIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical)),
      warningIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)) {}

void ProblemListModel::note(const qx::DocumentChange& change, std::size_t templatesAfter) {
    checker_.note(change, templatesAfter);
}

void ProblemListModel::noteEverything() {
    checker_.noteEverything();
}

// The rows between the first and the last that differ are changed in place, removed or
// inserted: the view keeps its current row and its scroll place, and a current row that
// goes makes the next one current.
bool ProblemListModel::check(const qx::MapDocument& doc) {
    qx::MapChecker::Check check = checker_.check(doc);
    if (!check.changed) {
        checker_.take(std::move(check));
        return false;
    }
    const auto [first, removed, inserted] = check.splice;
    const int from = static_cast<int>(first);
    const int oldRows = static_cast<int>(removed);
    const int newRows = static_cast<int>(inserted);
    const int changed = std::min(oldRows, newRows);
    if (oldRows > newRows) {
        beginRemoveRows({}, from + changed, from + oldRows - 1);
        checker_.take(std::move(check));
        endRemoveRows();
    } else if (newRows > oldRows) {
        beginInsertRows({}, from + changed, from + newRows - 1);
        checker_.take(std::move(check));
        endInsertRows();
    } else {
        checker_.take(std::move(check));
    }
    if (changed > 0)
        emit dataChanged(index(from, 0), index(from + changed - 1, ColumnCount - 1));
    return true;
}

QString ProblemListModel::severityText(qx::Severity severity) {
    return severity == qx::Severity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

QString ProblemListModel::blockText(const qx::Finding& finding) {
    if (!finding.block)
        return {};
    return QStringLiteral("%1, %2").arg(finding.block->x).arg(finding.block->y);
}

int ProblemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(checker_.size());
}

int ProblemListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProblemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const qx::Finding& finding = checker_[static_cast<std::size_t>(index.row())];
    if (role == Qt::ToolTipRole)
        return QString::fromStdString(finding.line());
    if (role == Qt::DecorationRole && index.column() == SeverityColumn)
        return finding.severity == qx::Severity::Error ? errorIcon_ : warningIcon_;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case SeverityColumn:
        return severityText(finding.severity);
    case BlockColumn:
        return blockText(finding);
    case ProblemColumn:
        // The words of `qxm check`, from the same function.
        return QString::fromStdString(finding.line());
    default:
        return {};
    }
}

QVariant ProblemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case SeverityColumn:
        return QStringLiteral("Type");
    case BlockColumn:
        return QStringLiteral("Block");
    case ProblemColumn:
        return QStringLiteral("Problem");
    default:
        return {};
    }
}
