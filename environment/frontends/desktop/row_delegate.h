// Paints a list row: its text indented as the format asks, and a selected row in its own selected
// colours where it has them instead of the view's highlight. A row whose text is cut shows the
// whole text in its tip, after the column's tip.
#pragma once

#include <QStyledItemDelegate>

namespace desktop {

class RowDelegate : public QStyledItemDelegate {
  public:
    RowDelegate(int indent_pixels, QObject* parent)
        : QStyledItemDelegate(parent), indent_(indent_pixels) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    int indent_;
};

} // namespace desktop
