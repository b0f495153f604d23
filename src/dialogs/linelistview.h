#pragma once

#include "dialogs/linelistmodel.h"

#include <QItemSelectionModel>
#include <QListView>
#include <array>
#include <optional>

// A list box of one-line texts that stays cheap with tens of thousands of lines: the
// lines are made when they are shown (LineListModel), every line is laid out at the
// height of one and at the width of the widest, so a change of one line costs one line,
// while the list still scrolls sideways as far as its widest line reaches. How wide the
// widest line is the owner tells (setWidestText), since it can measure its records
// without writing every line out.
class LineListView : public QListView {
    Q_OBJECT

public:
    explicit LineListView(QWidget* parent = nullptr);

    LineListModel& lines() { return model_; }

    // The width that the widest line's text needs, in pixels of the list's font.
    int widestText() const { return widestText_; }
    void setWidestText(int pixels);

    int count() const { return model_.rowCount(); }
    QString lineText(int row) const;
    // The current line, or -1.
    int currentRow() const;
    // As a click on the line would: the current line and, by default, the only selected
    // one; -1 or a row past the end leaves no line current.
    void setCurrentRow(
        int row, QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect);
    // The selected line; the current line alone does not count, since a list that gets
    // the focus makes its first line current without selecting it.
    std::optional<int> selectedRow() const;

    // The advance of each character of the 8-bit set in the list's font, for measuring.
    std::array<double, 256> advances() const;

signals:
    // The list's font changed: the owner measures its lines again.
    void fontChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    LineListModel model_;
    int widestText_ = 0;
};
