#include "dialogs/visibletextdelegate.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace {

// A few characters more on each side than the advances say are in view: the laid-out
// text may be kerned a little closer than their sum.
constexpr int Overlap = 4;

// The part of the view's widget that is on screen, in the coordinates items are drawn in.
QRect visibleArea(const QStyleOptionViewItem& option) {
    if (const auto* view = qobject_cast<const QAbstractScrollArea*>(option.widget))
        return view->viewport()->rect();
    return option.rect;
}

} // namespace

void VisibleTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem line = option;
    initStyleOption(&line, index);
    const QRect visible = visibleArea(line);
    if (line.text.isEmpty() ||
        (line.rect.left() >= visible.left() && line.rect.right() <= visible.right())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = line.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    advances_.setFont(line.font);

    // Where the style starts the text, and the characters left and right of the view.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // The style would lay out the whole text to place it; the place does not depend on it.
    QStyleOptionViewItem frame = line;
    frame.text.clear();
    const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &frame, widget);
    const QString& text = line.text;
    const int size = static_cast<int>(text.size());
    int first = 0;
    qreal x = textArea.left() + margin;
    while (first < size && x + advances_(text[first]) < visible.left()) {
        x += advances_(text[first]);
        ++first;
    }
    int end = first;
    for (qreal right = x; end < size && right <= visible.right(); ++end)
        right += advances_(text[end]);
    end = std::min(size, end + Overlap);
    for (int back = 0; back < Overlap && first > 0; ++back)
        x -= advances_(text[--first]);
    if (first > 0 && text[first].isLowSurrogate())
        --first;
    if (end < size && text[end].isLowSurrogate())
        ++end;
    // The advances alone leave out the kerning, a few pixels over a line's width: the
    // characters before the view are measured as the layout places them. Only a line
    // scrolled sideways has any.
    if (first > 0)
        x = textArea.left() + margin + QFontMetricsF(line.font).horizontalAdvance(text.left(first));

    // The line's background and focus frame over its whole width, then its text from the
    // first character drawn.
    style->drawControl(QStyle::CE_ItemViewItem, &frame, painter, widget);
    const QString shown = text.mid(first, end - first);
    if (line.rect.right() > visible.right()) {
        // The line goes on past the view, so nothing of it is cut with "…" here: its
        // characters are drawn as the style draws them, without its layout of the line.
        const QPalette::ColorGroup group =
            !(line.state & QStyle::State_Enabled)  ? QPalette::Disabled
            : !(line.state & QStyle::State_Active) ? QPalette::Inactive
                                                   : QPalette::Active;
        const QFontMetrics metrics(line.font);
        const QRect textLine = textArea.adjusted(margin, 0, -margin, 0);
        painter->save();
        painter->setClipRect(textLine, Qt::IntersectClip);
        painter->setFont(line.font);
        painter->setPen(line.palette.color(group, (line.state & QStyle::State_Selected)
                                                      ? QPalette::HighlightedText
                                                      : QPalette::Text));
        const qreal baseline =
            textLine.top() + (textLine.height() - metrics.height()) / 2.0 + metrics.ascent();
        painter->drawText(QPointF(x, baseline), shown);
        painter->restore();
        return;
    }
    // The end of the line is in view, where the style may cut it with "…": the style
    // draws the text alone there, on the background already drawn, in the colour of
    // selected text when the line is selected.
    QStyleOptionViewItem part = line;
    part.text = shown;
    part.rect.setLeft(line.rect.left() + qRound(x - (textArea.left() + margin)));
    if (part.state & QStyle::State_Selected) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            part.palette.setBrush(group, QPalette::Text,
                                  part.palette.brush(group, QPalette::HighlightedText));
    }
    part.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected | QStyle::State_MouseOver);
    part.backgroundBrush = Qt::NoBrush;
    style->drawControl(QStyle::CE_ItemViewItem, &part, painter, widget);
}
