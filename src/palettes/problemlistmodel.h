#pragma once

#include "document/mapchecker.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

// The findings of the game-rule checks as the Problems window lists them, one row each, in
// the order the check gives them: whether it is an error or a warning, its block and the
// line `qxm check` prints. A map can hold tens of thousands of findings; the texts are put
// together only for the rows a view asks about, and a check after an edit looks again only
// at what the edit can have changed (qx::MapChecker).
class ProblemListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { SeverityColumn, BlockColumn, ProblemColumn, ColumnCount };

    explicit ProblemListModel(QObject* parent = nullptr);

    // What an edit changed, and the templates the map held after it, for the next check.
    void note(const qx::DocumentChange& change, std::size_t templatesAfter);
    // The next check looks at the whole map, which may be another one.
    void noteEverything();
    // Checks `doc` again where the notes say, telling the view of the rows that changed, so
    // that it keeps its current row and scroll place. Returns false, and changes nothing,
    // when the findings are the ones listed already.
    bool check(const qx::MapDocument& doc);
    std::vector<qx::Finding> findings() const { return checker_.all(); }
    qsizetype errors() const { return static_cast<qsizetype>(checker_.errors()); }
    qsizetype warnings() const {
        return static_cast<qsizetype>(checker_.size() - checker_.errors());
    }
    const qx::Finding& finding(int row) const { return checker_[static_cast<std::size_t>(row)]; }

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
    qx::MapChecker checker_;
    QIcon errorIcon_;
    QIcon warningIcon_;
};
