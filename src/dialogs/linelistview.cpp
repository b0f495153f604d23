#include "dialogs/linelistview.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHoverEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Every line at the height the delegate gives a line and the width of the widest line.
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

// A range that neither shows nor hides the bar nor moves it is set without telling the
// scroll area, which would lay out and repaint both bars for it: with a sideways bar
// that costs more than drawing the lines again.
void setRangeInPlace(QScrollBar& bar, int maximum) {
    maximum = qMax(0, maximum);
    QSignalBlocker quiet(&bar);
    const bool shownAsBefore = (bar.minimum() < bar.maximum()) == (maximum > 0);
    if (bar.minimum() != 0 || !shownAsBefore || bar.value() > maximum)
        quiet.unblock();
    bar.setRange(0, maximum);
}

QModelIndex firstIndex(const QItemSelection& selection) {
    return selection.isEmpty() ? QModelIndex() : QModelIndex(selection.first().topLeft());
}

} // namespace

LineListView::LineListView(QWidget* parent) : QListView(parent), model_(this) {
    setUniformItemSizes(true);
    setItemDelegate(new WidestLineDelegate(*this));
    setModel(&model_);
    // Laid out at once after each change of the lines, rather than when they are next
    // painted: ranges set while the list paints would have the window painted again.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model_, signal, this, &LineListView::executeDelayedItemsLayout);
    connect(&model_, &QAbstractItemModel::modelReset, this,
            &LineListView::executeDelayedItemsLayout);
}

void LineListView::setWidestText(int pixels) {
    if (pixels == widestText_)
        return;
    widestText_ = pixels;
    doItemsLayout();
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

// Laying the lines out is measuring one of them: as in QListView with uniform item
// sizes, the last line stands for all.
void LineListView::doItemsLayout() {
    lineSize_ = QSize();
    if (count() > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QModelIndex sample = model_.index(count() - 1);
        lineSize_ = itemDelegateForIndex(sample)->sizeHint(option, sample);
    }
    QAbstractItemView::doItemsLayout();
}

// Lines whose layout waits (after a change of font or style) are laid out first when
// their places are asked for, as QListView does.
QSize LineListView::lineSize() const {
    const_cast<LineListView*>(this)->executeDelayedItemsLayout();
    return lineSize_;
}

// A line spans the viewport's width, or the widest line's where that is wider.
QRect LineListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != &model_ || index.row() >= count())
        return {};
    const QSize line = lineSize();
    return {-horizontalOffset(), index.row() * line.height() - verticalOffset(),
            qMax(line.width(), viewport()->width()), line.height()};
}

int LineListView::rowAtContentsY(int y) const {
    const int height = lineSize().height();
    if (height <= 0 || y < 0 || y / height >= count())
        return -1;
    return y / height;
}

QModelIndex LineListView::indexAt(const QPoint& point) const {
    const QModelIndex index = model_.index(rowAtContentsY(point.y() + verticalOffset()));
    return visualRect(index).contains(point) ? index : QModelIndex();
}

// Unlike indexAt, any point right of the lines' left edge picks the line at its height.
int LineListView::rowUnder(const QPoint& point) const {
    if (point.x() + horizontalOffset() < 0)
        return -1;
    return rowAtContentsY(point.y() + verticalOffset());
}

int LineListView::verticalOffset() const {
    const int value = verticalScrollBar()->value();
    return scrollsPerLine() ? value * lineSize_.height() : value;
}

void LineListView::scrollContentsBy(int dx, int dy) {
    // QListView's own stops a pending scroll to a clicked line, since the user scrolls;
    // told of no move, it leaves the lines to be moved here.
    QListView::scrollContentsBy(0, 0);
    viewport()->scroll(isRightToLeft() ? -dx : dx, scrollsPerLine() ? dy * lineSize_.height() : dy);
}

// The ranges as QListView sets them for lines from top to bottom: sideways in pixels up
// to the widest line, downwards in lines or in pixels as the scroll mode says.
void LineListView::updateGeometries() {
    if (geometry().isEmpty() || count() <= 0) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
    } else {
        const QSize contents(lineSize_.width(), count() * lineSize_.height());
        const QSize room = contentsRect().marginsRemoved(viewportMargins()).size();
        updateHorizontalRange(contents, room);
        updateVerticalRange(contents, room);
    }
    QAbstractItemView::updateGeometries();
}

void LineListView::updateHorizontalRange(const QSize& contents, const QSize& room) {
    QScrollBar* bar = horizontalScrollBar();
    bar->setSingleStep(contents.width());
    bar->setPageStep(viewport()->width());
    setRangeInPlace(*bar, pixelRange(Qt::Horizontal, contents, room));
}

void LineListView::updateVerticalRange(const QSize& contents, const QSize& room) {
    QScrollBar* bar = verticalScrollBar();
    const int height = lineSize_.height();
    if (scrollsPerLine()) {
        // One more page than lines when all fit: no range at all.
        const int linesPerPage = contents.height() <= viewport()->height() ? count() + 1
                                 : height > 0 ? viewport()->height() / height
                                              : 0;
        bar->setSingleStep(1);
        bar->setPageStep(linesPerPage);
        setRangeInPlace(*bar, count() - linesPerPage);
        return;
    }
    bar->setSingleStep(height);
    bar->setPageStep(viewport()->height());
    setRangeInPlace(*bar, pixelRange(Qt::Vertical, contents, room));
}

// The range of a bar that scrolls by pixels. With both bars shown as needed, a bar that
// the other bar's room alone would call for stays hidden, or each would show and hide the
// other in turn.
int LineListView::pixelRange(Qt::Orientation along, const QSize& contents,
                             const QSize& room) const {
    const bool horizontal = along == Qt::Horizontal;
    const auto length = [horizontal](const QSize& size) {
        return horizontal ? size.width() : size.height();
    };
    const auto breadth = [horizontal](const QSize& size) {
        return horizontal ? size.height() : size.width();
    };
    const QScrollBar* other = horizontal ? verticalScrollBar() : horizontalScrollBar();
    const int space =
        breadth(contents) > breadth(room) ? length(room) - length(other->size()) : length(room);
    const bool asNeeded = horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                          verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
    const bool wanted = length(contents) > space;
    return asNeeded && !wanted ? 0 : length(contents) - length(viewport()->size());
}

void LineListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible) {
        if (area.contains(rect)) {
            viewport()->update(rect);
            return;
        }
        if (rect.top() < area.top())
            hint = PositionAtTop;
        else if (rect.bottom() > area.bottom())
            hint = PositionAtBottom;
        else
            return; // in view from top to bottom, only wider than the view
    }
    verticalScrollBar()->setValue(scrollValueShowing(index.row(), rect, hint));
}

int LineListView::scrollValueShowing(int row, const QRect& rect, ScrollHint hint) const {
    const int room = viewport()->height();
    if (!scrollsPerLine()) {
        const int value = verticalScrollBar()->value();
        if (hint == PositionAtTop)
            return value + rect.top();
        if (hint == PositionAtBottom)
            return value + qMin(rect.top(), rect.bottom() - room + 1);
        return value + rect.top() - (room - rect.height()) / 2;
    }
    // The lines that fit in the view ending with this one, at least this one.
    const int fitting = qMin(row + 1, qMax(1, room / qMax(1, rect.height())));
    if (hint == PositionAtTop)
        return row;
    if (hint == PositionAtBottom)
        return row - fitting + 1;
    return row - fitting / 2;
}

// A page is the lines the view holds less one, as in QListView; the arrow keys and a
// list without a current line are QListView's own, which go by rows alone.
int LineListView::linesPerPageKey() const {
    const int height = lineSize().height();
    const int room = viewport()->height();
    return height >= room ? 1 : room / height - 1;
}

QModelIndex LineListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QListView::moveCursor(action, modifiers);
    if (lineSize().height() <= 0)
        return model_.index(0);
    const int row = current.row();
    switch (action) {
    case MoveHome:
        return model_.index(0);
    case MoveEnd:
        return model_.index(count() - 1);
    case MovePageUp:
        return model_.index(qMax(0, row - linesPerPageKey()));
    case MovePageDown:
        return model_.index(qMin(count() - 1, row + linesPerPageKey()));
    case MoveLeft:
    case MoveRight:
        return current; // one line across
    default:
        return QListView::moveCursor(action, modifiers);
    }
}

// A click or a key selects the lines from the one under the rectangle's first corner to
// the one under its second, or none if either has none; a rubber band every line it
// crosses.
void LineListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel())
        return;
    int first = rowUnder(rect.topLeft());
    int last = rowUnder(rect.bottomRight());
    const bool band = state() == DragSelectingState && rect.size() != QSize(1, 1);
    if (band) {
        const QRect crossed = rect.normalized().translated(horizontalOffset(), verticalOffset());
        const int height = lineSize().height();
        const bool crosses = crossed.right() >= 0 && crossed.bottom() >= 0 && height > 0 &&
                             crossed.top() < count() * height;
        first = crosses ? qMax(0, crossed.top()) / height : -1;
        last = crosses ? qMin(count() - 1, crossed.bottom() / height) : -1;
    }
    QItemSelection selection;
    if (first >= 0 && last >= 0)
        selection.select(model_.index(qMin(first, last)), model_.index(qMax(first, last)));
    selectionModel()->select(selection, command);
}

// A changed line keeps its size: it is drawn again, not laid out.
void LineListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

bool LineListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        hover_ = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hover_ = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

// Only the lines the event's rectangle crosses, each as QListView draws it.
void LineListView::paintEvent(QPaintEvent* event) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const int height = lineSize().height();
    if (height <= 0)
        return;
    const QRect area = event->rect().translated(horizontalOffset(), verticalOffset());
    const int first = qMax(0, area.top()) / height;
    const int last = qMin(count() - 1, qMax(0, area.bottom()) / height);
    for (int row = first; row <= last; ++row)
        paintLine(painter, option, model_.index(row));
}

void LineListView::paintLine(QPainter& painter, QStyleOptionViewItem option,
                             const QModelIndex& index) {
    option.rect = visualRect(index);
    if (selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    if (option.state & QStyle::State_Enabled) {
        const bool enabled = model_.flags(index) & Qt::ItemIsEnabled;
        option.state.setFlag(QStyle::State_Enabled, enabled);
        option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
    }
    if ((hasFocus() || viewport()->hasFocus()) && index == currentIndex()) {
        option.state |= QStyle::State_HasFocus;
        if (state() == EditingState)
            option.state |= QStyle::State_Editing;
    }
    option.state.setFlag(QStyle::State_MouseOver, index == hover_);
    itemDelegateForIndex(index)->paint(&painter, option, index);
}

// A screen reader hears of the line by its row, as QListView tells it when it has laid
// every row out; its own would look the row up in the layout this list does not make.
void LineListView::notifyAccessibility(QAccessible::Event type, const QModelIndex& index) {
    if (!QAccessible::isActive() || !index.isValid())
        return;
    QAccessibleEvent event(this, type);
    event.setChild(index.row());
    QAccessible::updateAccessibility(&event);
}

void LineListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (hasFocus())
        notifyAccessibility(QAccessible::Focus, current);
    QAbstractItemView::currentChanged(current, previous);
}

void LineListView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    notifyAccessibility(QAccessible::SelectionAdd, firstIndex(selected));
    notifyAccessibility(QAccessible::SelectionRemove, firstIndex(deselected));
    QAbstractItemView::selectionChanged(selected, deselected);
}
