// The menu's rows in a Qt tree, as the desktop benchmarks' programs show them: each row under the
// last row of a lesser depth.
#pragma once

#include <QTreeWidget>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/menu_rows.h"

namespace bench {

inline void FillTree(QTreeWidget& tree, const std::string& rows_file) {
    std::vector<std::pair<int, QTreeWidgetItem*>> open; // the rows a later row may go under
    for (const MenuRow& row : ReadMenuRows(rows_file)) {
        while (!open.empty() && open.back().first >= row.depth)
            open.pop_back();
        auto* item =
            open.empty() ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(open.back().second);
        item->setText(0, QString::fromStdString(row.text));
        open.emplace_back(row.depth, item);
    }
}

} // namespace bench
