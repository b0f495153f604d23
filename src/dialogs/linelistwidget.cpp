#include "dialogs/linelistwidget.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QtMath>

namespace {

// Every line at the height the delegate gives a line and the width of the widest line:
// with uniform item sizes the list asks for one line's size and lays out all by it.
class WidestLineDelegate : public QStyledItemDelegate {
public:
    explicit WidestLineDelegate(LineListWidget& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The margins the style puts on either side of an item's text.
        const int margin =
            list_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &list_) + 1;
        size.setWidth(list_.widestText() + 2 * margin);
        return size;
    }

private:
    LineListWidget& list_;
};

} // namespace

LineListWidget::LineListWidget(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);
    setItemDelegate(new WidestLineDelegate(*this));
    measureFont();
}

void LineListWidget::setLines(const QStringList& lines) {
    // Clearing also drops the selection and the current line.
    clear();
    addItems(lines);
    countAll();
}

void LineListWidget::appendLine(const QString& text) {
    countWidth(text, 1);
    addItem(text);
}

void LineListWidget::setLine(int row, const QString& text) {
    QListWidgetItem* line = item(row);
    countWidth(line->text(), -1);
    countWidth(text, 1);
    line->setText(text);
}

void LineListWidget::removeLine(int row) {
    countWidth(item(row)->text(), -1);
    delete takeItem(row);
}

int LineListWidget::widestText() const {
    return linesOfWidth_.empty() ? 0 : linesOfWidth_.rbegin()->first;
}

void LineListWidget::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measureFont();
        countAll();
    }
}

int LineListWidget::textWidth(const QString& text) const {
    const QFontMetricsF metrics(font());
    qreal width = 0;
    for (const QChar c : text)
        width +=
            c.unicode() < advances_.size() ? advances_[c.unicode()] : metrics.horizontalAdvance(c);
    return qCeil(width);
}

void LineListWidget::countWidth(const QString& text, int change) {
    const int width = textWidth(text);
    if ((linesOfWidth_[width] += change) == 0)
        linesOfWidth_.erase(width);
}

void LineListWidget::measureFont() {
    const QFontMetricsF metrics(font());
    for (std::size_t c = 0; c < advances_.size(); ++c)
        advances_[c] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
}

void LineListWidget::countAll() {
    linesOfWidth_.clear();
    for (int row = 0; row < count(); ++row)
        countWidth(item(row)->text(), 1);
}
