#pragma once

#include "dialogs/linelistmodel.h"

#include <QAccessible>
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
//
// Since every line has the same size, the list places its lines by arithmetic instead of
// QListView's layout, which visits every row after each change of their number: opening
// and a removed line cost the same for 32767 lines as for 40. What depends on the places
// of the lines is done here as QListView does it for a list from top to bottom without
// hidden rows, spacing, grid, alternating colours or drag and drop, which these lists
// never have; being a QListView still, it is a list with items to a screen reader.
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

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

signals:
    // The list's font changed: the owner measures its lines again.
    void fontChanged();

protected:
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    // The size of every line, measured when the lines are laid out.
    QSize lineSize() const;
    bool scrollsPerLine() const { return verticalScrollMode() == ScrollPerItem; }
    // The line at a height in the lines' own coordinates, or -1.
    int rowAtContentsY(int y) const;
    // The line under a point of the viewport, as a click there would pick it, or -1.
    int rowUnder(const QPoint& point) const;
    // How many lines PageUp and PageDown move the current line.
    int linesPerPageKey() const;
    // The vertical bar's value that shows line `row`, at `rect` now, as `hint` asks.
    int scrollValueShowing(int row, const QRect& rect, ScrollHint hint) const;
    void updateHorizontalRange(const QSize& contents, const QSize& room);
    void updateVerticalRange(const QSize& contents, const QSize& room);
    int pixelRange(Qt::Orientation along, const QSize& contents, const QSize& room) const;
    void paintLine(QPainter& painter, QStyleOptionViewItem option, const QModelIndex& index);
    void notifyAccessibility(QAccessible::Event type, const QModelIndex& index);

    LineListModel model_;
    int widestText_ = 0;
    QSize lineSize_;
    // The line under the mouse, drawn hovered as QListView draws it.
    QPersistentModelIndex hover_;
};
