#include "dialogs/linelistview.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Every line at the height the delegate gives a line and the width of the widest line:
// with uniform item sizes the list asks for one line's size and lays out all by it.
class WidestLineDelegate : public QStyledItemDelegate {
public:
    explicit WidestLineDelegate(LineListView& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The margins the style puts on either side of an item's text.
        const int margin =
            list_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &list_) + 1;
        size.setWidth(list_.widestText() + 2 * margin);
        return size;
    }

private:
    LineListView& list_;
};

} // namespace

LineListView::LineListView(QWidget* parent) : QListView(parent), model_(this) {
    setUniformItemSizes(true);
    setItemDelegate(new WidestLineDelegate(*this));
    setModel(&model_);
}

void LineListView::setWidestText(int pixels) {
    if (pixels == widestText_)
        return;
    widestText_ = pixels;
    // The uniform line size is measured again only when the lines are laid out anew.
    scheduleDelayedItemsLayout();
}

QString LineListView::lineText(int row) const {
    return model_.index(row).data().toString();
}

int LineListView::currentRow() const {
    return currentIndex().row();
}

void LineListView::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command) {
    selectionModel()->setCurrentIndex(model_.index(row), command);
}

std::optional<int> LineListView::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first().row();
}

std::array<double, 256> LineListView::advances() const {
    const QFontMetricsF metrics(font());
    std::array<double, 256> advances{};
    for (std::size_t c = 0; c < advances.size(); ++c)
        advances[c] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
    return advances;
}

void LineListView::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        emit fontChanged();
}
