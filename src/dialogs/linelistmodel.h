#pragma once

#include <QAbstractListModel>
#include <functional>

// The lines of a LineListView, made when the view asks for one: line `row` is the text
// that the owner's function gives for it, so a list of 32767 lines holds none of them.
// The owner keeps the records the lines are made from and tells of every change.
class LineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The text of line `row`, or an empty text for a row the owner no longer has.
    using LineText = std::function<QString(int row)>;

    explicit LineListModel(QObject* parent = nullptr);

    void setLineText(LineText lineText) { lineText_ = std::move(lineText); }

    // Every line anew, `rows` of them.
    void resetLines(int rows);
    void appendLine();
    // Line `row` is gone; those after it move up.
    void removeLine(int row);
    // Lines `first` to `last` show other text.
    void changeLines(int first, int last);

    // Without the base class's checks through the virtual row and column counts: the
    // list asks for an index for every line it draws.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    LineText lineText_;
    // Counted here rather than asked of the owner: the owner's records have already
    // changed when it tells of a change, and the view must still see the old count while
    // the change is signalled.
    int rows_ = 0;
};
