/*
 * Turns a flat list of rows with depths into the parent and child structure that Qt's views ask
 * for. Show is the entry point: it rebuilds the structure when the rows' generation changes, then
 * moves the selection. Each model index carries the row's place in rows_ as its internal id, and
 * the parallel vectors texts_, parent_, place_ and children_ are read by that same number. Source
 * positions are a separate numbering, translated by IndexOfPosition and PositionOf.
 */
#include "environment/frontends/desktop/tree_rows_model.h"

#include <algorithm>

#include "environment/frontends/desktop/platform_colour.h"
#include "environment/frontends/desktop/translated_text.h"

namespace desktop {

bool TreeRowsModel::Show(const winrt::SharedRows<winrt::TreeRow>& rows, int selected_position) {
    // built_ makes the first call rebuild even where the generation equals that of the empty
    // rows_.
    const bool rebuilt = !built_ || rows.Generation() != rows_.Generation();
    if (rebuilt) {
        beginResetModel();
        Rebuild(rows);
        // The old number pointed into the rows just replaced.
        selected_ = -1;
        endResetModel();
    }
    // Taken after a possible reset, so that both indexes belong to the rows now held.
    const QModelIndex before = IndexOfRow(selected_);
    const QModelIndex after = IndexOfPosition(selected_position);
    if (before == after)
        return rebuilt;
    // A position that is not among the rows, such as 0 or one in a closed branch, leaves no row
    // selected.
    selected_ = after.isValid() ? static_cast<int>(after.internalId()) : -1;
    for (const QModelIndex& changed : {before, after})
        if (changed.isValid())
            emit dataChanged(changed, changed);
    return rebuilt;
}

void TreeRowsModel::Rebuild(const winrt::SharedRows<winrt::TreeRow>& rows) {
    rows_ = rows;
    built_ = true;
    const std::size_t count = rows.size();
    texts_.clear();
    texts_.reserve(count);
    parent_.assign(count, -1);
    place_.assign(count, 0);
    children_.assign(count, {});
    top_.clear();
    std::vector<int> open; // the chain of ancestors of the next row, by index
    for (std::size_t i = 0; i < count; ++i) {
        texts_.push_back(QString::fromStdString(rows[i].text));
        // Rows as deep as the next one, or deeper, cannot be its ancestors. Depths 1, 2, 2, 1 give
        // rows 1 and 2 the parent 0 with places 0 and 1; row 3 empties the chain and is the second
        // at the top.
        while (!open.empty() && rows[static_cast<std::size_t>(open.back())].depth >= rows[i].depth)
            open.pop_back();
        // The reference holds while children_ keeps the full size it was given before the loop.
        std::vector<int>& siblings =
            open.empty() ? top_ : children_[static_cast<std::size_t>(open.back())];
        parent_[i] = open.empty() ? -1 : open.back();
        place_[i] = static_cast<int>(siblings.size());
        siblings.push_back(static_cast<int>(i));
        open.push_back(static_cast<int>(i));
    }
}

QModelIndex TreeRowsModel::IndexOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    // The place is what Qt calls the row, counted among siblings; the id is the index into rows_.
    return createIndex(place_[static_cast<std::size_t>(row)], 0, static_cast<quintptr>(row));
}

QModelIndex TreeRowsModel::IndexOfPosition(int position) const {
    // The binary search needs the rows in ascending order of position.
    const auto found = std::lower_bound(
        rows_.begin(), rows_.end(), position,
        [](const winrt::TreeRow& row, int wanted) { return row.position < wanted; });
    if (found == rows_.end() || found->position != position)
        return {};
    return IndexOfRow(static_cast<int>(found - rows_.begin()));
}

const winrt::TreeRow* TreeRowsModel::RowOf(const QModelIndex& index) const {
    // The bound also guards the vectors in data, which are as long as rows_.
    if (!index.isValid() || index.internalId() >= rows_.size())
        return nullptr;
    return &rows_[index.internalId()];
}

int TreeRowsModel::PositionOf(const QModelIndex& index) const {
    const winrt::TreeRow* row = RowOf(index);
    return row ? row->position : 0;
}

const std::vector<int>& TreeRowsModel::ChildrenOf(const QModelIndex& parent) const {
    // A valid index must come from the rows now held, as its id is used unchecked.
    return parent.isValid() ? children_[parent.internalId()] : top_;
}

QModelIndex TreeRowsModel::index(int row, int column, const QModelIndex& parent) const {
    const std::vector<int>& children = ChildrenOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(children.size()))
        return {};
    return IndexOfRow(children[static_cast<std::size_t>(row)]);
}

QModelIndex TreeRowsModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    // A top row's parent is -1, which IndexOfRow turns into the invalid index, Qt's root.
    return IndexOfRow(parent_[child.internalId()]);
}

int TreeRowsModel::rowCount(const QModelIndex& parent) const {
    return static_cast<int>(ChildrenOf(parent).size());
}

int TreeRowsModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool TreeRowsModel::hasChildren(const QModelIndex& parent) const {
    const winrt::TreeRow* row = RowOf(parent);
    // Goes by the mark and not by rowCount: a closed node lists no children here, yet the view
    // needs the answer true to draw its expand mark.
    return row ? row->mark != winrt::NodeMark::Leaf : !top_.empty();
}

QVariant TreeRowsModel::Colour(const winrt::TreeRow& row, bool selected, bool foreground) const {
    const std::int32_t value = selected ? (foreground ? row.selected_fg : row.selected_bg)
                                        : (foreground ? row.normal_fg : row.normal_bg);
    // A negative value becomes an empty QVariant, and the view's own colour is used.
    const auto colour = ColourOf(value);
    return colour ? QVariant(*colour) : QVariant();
}

// A screen reader hears the row's depth and whether it is an open or a closed branch.
QString TreeRowsModel::AccessibleDescription(const winrt::TreeRow& row) {
    switch (row.mark) {
    case winrt::NodeMark::Open:
        return Tr("level %d, open", row.depth);
    case winrt::NodeMark::Closed:
        return Tr("level %d, closed", row.depth);
    case winrt::NodeMark::Leaf:
        break;
    }
    return Tr("level %d", row.depth);
}

QVariant TreeRowsModel::RowIcon() const {
    // Kept after the first request, even when it is an empty icon; the member is mutable because
    // data is const.
    if (!row_icon_found_)
        row_icon_found_ = row_icon_ ? row_icon_() : QIcon();
    return *row_icon_found_;
}

QVariant TreeRowsModel::data(const QModelIndex& index, int role) const {
    const winrt::TreeRow* row = RowOf(index);
    if (!row)
        return {};
    const bool selected = static_cast<int>(index.internalId()) == selected_;
    switch (role) {
    case Qt::DisplayRole:
        return texts_[index.internalId()];
    case Qt::ForegroundRole:
        return Colour(*row, selected, true);
    case Qt::BackgroundRole:
        return Colour(*row, selected, false);
    case Qt::ToolTipRole:
        return tip_.isEmpty() ? QVariant() : QVariant(tip_);
    case Qt::DecorationRole:
        return row->icon != 0 ? RowIcon() : QVariant();
    case Qt::AccessibleDescriptionRole:
        return AccessibleDescription(*row);
    case kOwnSelectionRole:
        // 0 is black and counts as an own colour; a negative value leaves the highlight to the
        // view.
        return row->selected_bg >= 0;
    default:
        return {};
    }
}

} // namespace desktop
