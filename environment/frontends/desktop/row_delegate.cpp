#include "environment/frontends/desktop/row_delegate.h"

#include <QPainter>

#include "environment/frontends/desktop/tree_rows_model.h"

namespace desktop {

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    QStyleOptionViewItem shown(option);
    if (index.data(TreeRowsModel::kOwnSelectionRole).toBool())
        shown.state &= ~QStyle::State_Selected;
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    shown.rect.adjust(indent_, 0, 0, 0);
    QStyledItemDelegate::paint(painter, shown, index);
}

} // namespace desktop
