#pragma once

#include "dialogs/characteradvances.h"

#include <QStyledItemDelegate>

// Draws a list line of which only part is in view as that part: a line of a few hundred
// characters in a narrow list would otherwise be laid out whole each time it is drawn,
// which selecting a line does twice. The look is the style's own; a line that is all in
// view is drawn as any other delegate draws it.
class VisibleTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    mutable CharacterAdvances advances_;
};
