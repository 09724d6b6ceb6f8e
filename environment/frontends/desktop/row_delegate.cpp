/*
 * Draws and explains the rows of a list view, taking texts, colours and tips from the model's
 * roles. Painting and tips shift the row by the same indent, so the tip's idea of a cut text
 * matches what is drawn. Rows that need no special tip fall through to Qt's delegate.
 */
#include "environment/frontends/desktop/row_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "environment/frontends/desktop/tree_rows_model.h"

namespace desktop {

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    QStyleOptionViewItem shown(option);
    // Without the selected state the style paints no highlight over the row's own colours.
    if (index.data(TreeRowsModel::kOwnSelectionRole).toBool())
        shown.state &= ~QStyle::State_Selected;
    const QVariant background = index.data(Qt::BackgroundRole);
    // Filled over the unshifted rectangle, so that the strip left of the indented text is coloured
    // too.
    if (background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    shown.rect.adjust(indent_, 0, 0, 0);
    QStyledItemDelegate::paint(painter, shown, index);
}

bool RowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem shown(option);
    // Fills in the text, font and icon that the measurements below depend on.
    initStyleOption(&shown, index);
    shown.rect.adjust(indent_, 0, 0, 0);
    QStyle* style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &shown, view).width();
    // The style keeps the margin free on both sides: with room 100 and margin 3, a text up to 94
    // pixels wide counts as whole.
    if (shown.fontMetrics.horizontalAdvance(shown.text) <= room - 2 * margin)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = index.data(Qt::ToolTipRole).toString();
    QToolTip::showText(event->globalPos(), tip.isEmpty() ? shown.text : tip + "\n" + shown.text,
                       view->viewport(), option.rect);
    return true;
}

} // namespace desktop
