#include "dialogs/linelistmodel.h"

LineListModel::LineListModel(QObject* parent) : QAbstractListModel(parent) {}

void LineListModel::resetLines(int rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void LineListModel::appendLine() {
    beginInsertRows(QModelIndex(), rows_, rows_);
    ++rows_;
    endInsertRows();
}

void LineListModel::removeLine(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    --rows_;
    endRemoveRows();
}

void LineListModel::changeLines(int first, int last) {
    emit dataChanged(index(first), index(last), {Qt::DisplayRole});
}

QModelIndex LineListModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || row >= rows_ || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    // While a removal is being signalled the owner's records are already one fewer than the
    // lines: the owner's function gives an empty text for a row it no longer has.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ || !lineText_)
        return {};
    return lineText_(index.row());
}
