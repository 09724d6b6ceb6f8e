// The rows a tree list's snapshot shows, as a Qt item model: the hierarchy from each row's depth,
// a closed node reporting children it does not list yet, the rows' own colours with the selected
// row in its selected colours. A publication whose rows are those already shown (the same
// generation) only moves the selection: the two rows involved change, the model is not rebuilt.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "environment/runtime/snapshot.h"

namespace desktop {

class TreeRowsModel : public QAbstractItemModel {
  public:
    // True for a row whose selected colours are its own, so the view must not paint its own.
    static constexpr int kOwnSelectionRole = Qt::UserRole + 1;

    void SetTip(QString tip) { tip_ = std::move(tip); }
    // The icon of rows that have one, asked for the first time such a row is drawn: looking an
    // icon up in the platform's theme takes milliseconds, and most menus show none.
    void SetRowIcon(std::function<QIcon()> icon) { row_icon_ = std::move(icon); }

    // Shows a snapshot's rows and selected source position (0: none); true when the rows changed
    // and the model was rebuilt.
    bool Show(const winrt::SharedRows<winrt::TreeRow>& rows, int selected_position);

    QModelIndex IndexOfPosition(int position) const; // invalid when not shown
    int PositionOf(const QModelIndex& index) const;  // 0 for an invalid index
    const winrt::TreeRow* RowOf(const QModelIndex& index) const;
    const winrt::SharedRows<winrt::TreeRow>& Rows() const { return rows_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    void Rebuild(const winrt::SharedRows<winrt::TreeRow>& rows);
    const std::vector<int>& ChildrenOf(const QModelIndex& parent) const;
    QModelIndex IndexOfRow(int row) const;
    QVariant Colour(const winrt::TreeRow& row, bool selected, bool foreground) const;
    static QString AccessibleDescription(const winrt::TreeRow& row);
    QVariant RowIcon() const;

    winrt::SharedRows<winrt::TreeRow> rows_;
    bool built_ = false; // rows_ shown at least once
    std::vector<QString> texts_;
    std::vector<int> parent_; // index of each row's parent, -1 at the top
    std::vector<int> place_;  // each row's place among its parent's children
    std::vector<std::vector<int>> children_;
    std::vector<int> top_;
    int selected_ = -1; // index into rows_
    QString tip_;
    std::function<QIcon()> row_icon_;
    mutable std::optional<QIcon> row_icon_found_;
};

} // namespace desktop
