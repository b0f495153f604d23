#pragma once

#include "document/mapcheck.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

// The findings of the game-rule checks as the Problems window lists them, one row each, in
// the order the check gives them: whether it is an error or a warning, its block and the
// line `qxm check` prints. A map can hold tens of thousands of findings; the texts are put
// together only for the rows a view asks about.
class ProblemListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { SeverityColumn, BlockColumn, ProblemColumn, ColumnCount };

    explicit ProblemListModel(QObject* parent = nullptr);

    // Takes the findings of a new check, telling the view of the rows that changed, so
    // that it keeps its current row and scroll place. Returns false, and changes
    // nothing, when they are the ones listed already.
    bool setFindings(std::vector<qx::Finding> findings);
    const std::vector<qx::Finding>& findings() const { return findings_; }

    // "error" or "warning".
    static QString severityText(qx::Severity severity);
    // "12, 4"; empty for a finding about the map file, which has no block.
    static QString blockText(const qx::Finding& finding);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<qx::Finding> findings_;
    QIcon errorIcon_;
    QIcon warningIcon_;
};
