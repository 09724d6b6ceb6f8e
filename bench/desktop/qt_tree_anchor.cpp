// The desktop benchmarks' anchor: a minimal Qt program, a main window holding a tree of the menu's
// rows (each under the last row of a lesser depth), closed as the menu opens. Enter selects the
// row "Consultas" and shows it, Alt+E opens every node.
#include <QApplication>
#include <QMainWindow>
#include <QShortcut>
#include <QTreeWidget>

#include <utility>
#include <vector>

#include "bench/support/menu_rows.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QMainWindow window;
    auto* tree = new QTreeWidget(&window);
    tree->setHeaderHidden(true);
    std::vector<std::pair<int, QTreeWidgetItem*>> open; // the rows a later row may go under
    for (const bench::MenuRow& row : bench::ReadMenuRows(argv[1])) {
        while (!open.empty() && open.back().first >= row.depth)
            open.pop_back();
        auto* item =
            open.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(open.back().second);
        item->setText(0, QString::fromStdString(row.text));
        open.emplace_back(row.depth, item);
    }
    window.setCentralWidget(tree);
    new QShortcut(QKeySequence(Qt::Key_Return), &window, [tree] {
        const auto found = tree->findItems("Consultas", Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.empty()) {
            tree->setCurrentItem(found.front());
            tree->scrollToItem(found.front());
        }
    });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), &window, [tree] { tree->expandAll(); });
    window.resize(760, 660);
    window.show();
    return application.exec();
}
