#pragma once

#include <QListWidget>
#include <array>
#include <map>

// A list box of one-line texts that stays cheap with tens of thousands of lines: every
// line is laid out at the height of one and at the width of the widest, so a change of
// one line costs one line, not a new layout of all of them, while the list still scrolls
// sideways as far as its widest line reaches. The widest line is kept by counting the
// lines of each width.
//
// Lines are changed through the functions below; the QListWidget calls that add, change
// or remove items would leave the widths uncounted.
class LineListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit LineListWidget(QWidget* parent = nullptr);

    // Replaces every line; no line is selected or current afterwards.
    void setLines(const QStringList& lines);
    void appendLine(const QString& text);
    void setLine(int row, const QString& text);
    void removeLine(int row);

    // The width that the widest line's text needs, in pixels of the list's font.
    int widestText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    int textWidth(const QString& text) const;
    void countWidth(const QString& text, int change);
    void measureFont();
    void countAll();

    // The advance of each character of the 8-bit set in the list's font. A line's width
    // is the sum of its characters' advances: laying out every line of a long list would
    // cost as much as the layout this list avoids, and the sum is never narrower than
    // the laid-out line, whose kerning can only bring letters closer.
    std::array<qreal, 256> advances_{};
    std::map<int, int> linesOfWidth_;
};
